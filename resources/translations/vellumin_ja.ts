<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation>変換を実行中です</translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation>別のファイルを開くと変換は停止します。</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>変換を続ける</translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation>停止して開く</translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation>Vellumin</translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation>アプリに一時的な問題が発生しています。現在修正に取り組んでいます。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation>ダウンロードしたファイルを保存できませんでした</translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation>ダウンロードしたファイルをコピーできませんでした</translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation>アップロードに失敗しました：結果が空です</translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation>変換後のファイルを利用できません</translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation>変換後のファイルをコピーできませんでした</translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation>このアプリのバージョンは古くなっています。ファイルを変換するにはアプリをアップデートしてください</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation>ファイルサイズが上限（%@）を超えています</translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation>入力ファイルはすでに .%@ 形式のようです。続行しますか？</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation>VOB ファイルは著作権で保護されている可能性があるため、変換できません</translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation>エンコードに失敗しました</translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation>書き出しに失敗しました。このファイルの内容はローカル変換に対応していません。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation>どのようなご用件ですか？</translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation>ヘルプとよくある質問</translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation>ヘルプとサポート</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>サポートに問い合わせる</translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation>ファイルは暗号化された接続でアップロードされ、変換後すぐにサーバから削除されます。個人を特定できる記録は残りません。プライバシーポリシー</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation>ファイルを変換しました</translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation>展開したファイルを表示</translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation>別のファイルを変換</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Share file</source>
        <translation>ファイルを共有</translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation>Vellumin を気に入っていただけましたか？</translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation>ボタンをタップしてストアで評価してください。すぐに終わります。</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation>Vellumin を評価</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>変換中</translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation>ファイルを変換しています</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>アップロード中</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation>ファイルの変換中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation>変換エラー</translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation>変換できません</translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation>この変換はできません。</translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation>%@ から %@ へ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation>今終了すると変換は停止します。</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>停止して終了</translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation>まもなくファイルの準備ができます</translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation>このファイルはお使いのデバイス上で変換されています。</translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation>この種類の変換はできないか、まだアプリが対応していません。別の入力ファイルか出力形式をお試しください。</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation>%@ の変換には対応していません</translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation>%@ から %@ への変換には対応していません。</translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation>%@ から %@ への変換に失敗しました</translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation>%@ ファイルの詳細</translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation>変換が完了しました！</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>フォルダを削除</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation>変換済みファイル</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>日付順</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>名前順</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>サイズ順</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation>このフォルダとその中のすべてのファイルを削除しますか？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>このファイルを削除しますか？</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>ミュージック</translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation>このメディアは保護されています</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Another App</source>
        <translation>他のアプリ</translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation>アプリからコピー</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation>URL からファイル</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>写真</translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation>メディアライブラリ</translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation>iTunes ライブラリ</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>コンピュータ</translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation>Mac または PC</translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation>ファイルアプリ</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation>変換済みファイルを見る</translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation>よくある質問とサポート</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>入力ファイル</translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation>入力ファイルの場所を選択してください</translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation>他のアプリから開く</translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation>URL から開く</translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation>コンピュータから開く</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>出力形式</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>出力形式</translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation>出力するファイル形式を選択してください</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation>ファイルを変換</translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation>ファイル名を入力</translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation>新しいファイル名…</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>利用規約</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>すべてのファイルを削除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation>すべての入力ファイルと出力ファイルを削除しますか？</translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation>削除する</translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation>すべての入力ファイルと出力ファイルを削除しました。</translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation>このページを表示できません。ページビューアがインストールされていません。</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%2 件中 %1 件完了</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 件失敗</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>%n 個のファイルを変換中</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n 個のファイルを変換しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>%n 個中 %1 個のファイルを変換しました</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>フォルダを開く</translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation>vellumin: %1 には 1 以上の数を指定してください</translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation>vellumin: 不明なオプション %1</translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation>  --combine     --to pdf と共に: 指定したすべての画像を順に 1 ページずつ 1 つの PDF にまとめる
                （JPEG はそのまま）。名前は --name または最初の画像から</translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation>vellumin: --combine は画像から 1 つの PDF を作ります。--to pdf を指定してください</translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation>vellumin: %1: 画像ではありません。--combine は画像だけを受け付けます</translation>
    </message>
    <message>
        <source>
Choices for the result (without them the engine&apos;s default is used: -qscale 0, JPEG quality 100):
  --quality LEVEL  one of: %1; what each level gives to the encoder:
%2
  --audio-bitrate KBPS  the sound&apos;s bit rate in kbit/s (for example 192)
  --max-size PIXELS  the longest side of a picture, video or GIF; never enlarged
  --all-tracks  keep every sound and subtitle track the output type can hold (default: one of each)
  --keep-metadata  a photo keeps its details (EXIF: date, camera, copyright, location), turned upright
  --keep-metadata=no-location  the same without the location (GPS)</source>
        <translation>
結果の設定（指定しない場合はエンジンの既定値: -qscale 0、JPEG 品質 100）:
  --quality LEVEL  次のいずれか: %1。各レベルがエンコーダーに渡す設定:
%2
  --audio-bitrate KBPS  音声のビットレート（kbit/s、例: 192）
  --max-size PIXELS  画像・動画・GIF の長辺のピクセル数。拡大はしない
  --all-tracks  出力形式が保持できるすべての音声・字幕トラックを残す（既定: 各 1 つ）
  --keep-metadata  写真の情報（EXIF: 日時、カメラ、著作権、位置）を残し、向きを正す
  --keep-metadata=no-location  同上、ただし位置情報（GPS）を除く</translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation>vellumin: --quality には次のいずれかを指定します: %1</translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation>音声トラック: 入力 %1、保持 %2。字幕トラック: 入力 %3、保持 %4。すべて残すには --all-tracks を付けてください</translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation>vellumin: フォルダー %1 を作成できません</translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation>vellumin: フォルダー %1 を作成しました</translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation>vellumin: --output-dir と --beside はどちらも結果の保存先を指定します。どちらか一方だけを指定してください</translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation>vellumin: %1 はフォルダではありません</translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation>vellumin: 出力形式「%1」は、今回取得したカタログにより次回の起動から使えます。もう一度コマンドを実行してください</translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation>vellumin: 不明な出力形式「%1」。使える形式：%2</translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation>vellumin: 名前「%1」にはファイル名に使える文字が残っていません</translation>
    </message>
    <message>
        <source>%1 of %2 converted:</source>
        <translation>%2 件中 %1 件を変換しました:</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: キャンセルしました</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: 失敗しました: %2</translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation>vellumin: %1: キャンセルしました</translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation>%1 で変換サーバーが応答しません</translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation>`vellumin-server` で変換サーバーを起動するか（vellumin-server --help を参照）、server/baseUrl をサーバーに向けてください</translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation>ファイルが破損しているか不完全です: %1</translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation>変換したファイルを共有</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation>メディアエンジンがありません</translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation>%1 として開けません</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>音声がありません</translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation>映像がありません</translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation>音声も映像も含まれていません</translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation>最後まで再生されません（%2 秒中 %1 秒）</translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation>元のファイルより短いです（%2 秒中 %1 秒）</translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation>元のファイルより長いです（%2 秒に対して %1 秒）</translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation>最後の部分が再生できません</translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation>画像エンジンがありません</translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation>%1 として読み込めません</translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation>%3 × %4 ピクセルではなく %1 × %2 ピクセルです</translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation>PDF として開けません</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>ページがありません</translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation>%2 ページ中 %1 ページしかありません</translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation>アーカイブが壊れています</translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation>ページが含まれていません</translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation>%1 ページ目を %2 として読み込めません</translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation>%2 ページ中 %1 ページしか含まれていません</translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation>ページの ZIP アーカイブではありません</translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation>%1 ファイルではありません</translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation>変換されたファイルは検査に合格しませんでした：%1</translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation>%1（このデバイスでは：%2）</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>変換できなかったファイル</translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation>結果を見る</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>全体の進行状況</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>待機中</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>サーバで処理中</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>キャンセル済み</translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation>今閉じると、残りのファイルの変換は停止します。</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>変換を停止</translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation>これらすべてのファイルに共通の出力形式がありません。いくつかのグループに分けて変換してください。</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n 個は失敗しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n 個のファイルを除外しました。ファイルサイズが上限（%1）を超えています。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n 個のファイル</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>%n 個のファイルを変換</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>このうち %n 個のファイルはすでに .%1 形式です。続行しますか？</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation>結果を共有</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>アップロード中</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>変換中</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation>このデバイスで変換中</translation>
    </message>
    <message>
        <source>working</source>
        <translation>処理中</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>ファイルではなくフォルダです</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>読み取れません</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation>これは %1 で、拡張子 .%2 が示す種類ではありません</translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation>有効なウェブアドレスではありません</translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation>サーバを待機中</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation>%1 のあるディスクがいっぱいです：%2</translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation>ウェブアドレスには結果を置くフォルダがありません。結果は %1 にあります</translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation>%1 に書き込めません。結果は %2 にあります</translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation>%1 ページ目が %4 × %5 ピクセルではなく %2 × %3 ピクセルです</translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation>元の文書には文字があるのに、文字が含まれていません</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>変換に失敗しました。</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>変換はキャンセルされました。</translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation>この変換のファイルは削除されました。</translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation>ファイルをそのアドレスから取得できませんでした。</translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation>このサーバーはこのファイルのアドレスから取得することを許可されていません。</translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation>ファイルがこのサーバーで受け付けられるサイズを超えています。</translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation>このサーバーはこのファイル形式に対応していません。</translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation>変換に時間がかかりすぎたため、中止しました。</translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation>%1ファイルを%2に変換することはできません。</translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation>ドキュメントを変換できませんでした。</translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation>変換されたファイルを保存できませんでした。</translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation>%1回試みましたが変換できませんでした。このファイルにより毎回変換処理が停止しました。</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation>このファイルで変換処理が停止しました。割り当てられた %1 MiB を超えるメモリが必要でした。</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation>このファイルで変換処理が停止しました。割り当てられた %1 秒を超えるプロセッサ時間を使いました。</translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation>このファイルで変換処理が停止しました。シグナル %1。</translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation>このファイルで変換処理が結果なしで停止しました。</translation>
    </message>
    <message>
        <source>usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                        [--] INPUT...
       vellumin types
       vellumin history
       vellumin --version
Each command answers --help.</source>
        <translation>使い方: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                         [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                         [--] INPUT...
        vellumin types
        vellumin history
        vellumin --version
どのコマンドも --help でヘルプを表示する。</translation>
    </message>
    <message>
        <source>usage: vellumin convert [options] [--] INPUT...
Converts each INPUT (a file, or an http(s) address) and prints the path of each result, in the
order of the inputs. Results go to %1
unless --output-dir or --beside says otherwise; no file is ever replaced: a taken name gets a number.

  --to TYPE     the output type (required); one of: %2
  --name BASE   the result&apos;s name, without extension
  --output-dir DIR  put the results in DIR
  --beside      put each result in its input&apos;s folder
  --jobs N      conversions on this machine at once (default: %3, the number of cores)
  --server-jobs N  conversions on the server at once, beside those (default: 4)
  --yes, -y     convert without asking when a type change needs a confirmation
  --quiet       no progress lines on standard error
  --on-server   convert on the conversion server even what this machine could do
  --json        print one JSON object per input instead of the result&apos;s path: input, output,
                status (converted, failed or cancelled), reason and seconds
  --from-menu   as a file manager&apos;s Convert to runs it: progress in desktop notifications, results
                beside the originals (or in Output when menus/results in vellumin.conf says output)
  --no-verify   count results as made, without opening and checking them first
  --            ends the options: what follows are file names

Example: vellumin convert interview.wav --to mp3</source>
        <translation>使い方: vellumin convert [オプション] [--] INPUT...
各 INPUT（ファイル、または http(s) のアドレス）を変換し、結果のパスを入力の順に 1 つずつ出力する。
結果の保存先は %1
（--output-dir または --beside の指定がある場合を除く）。既存のファイルを置き換えることはなく、
使用中の名前には番号を付ける。

  --to TYPE     出力形式（必須）。次のいずれか：%2
  --name BASE   結果の名前（拡張子なし）
  --output-dir DIR  結果を DIR に保存する
  --beside      各結果を入力と同じフォルダに保存する
  --jobs N      このデバイスで同時に行う変換の数（既定値：コア数の %3）
  --server-jobs N  サーバで同時に行う変換の数。上記とは別に数える（既定値：4）
  --yes, -y     形式の変更に確認が必要な場合も、確認せずに変換する
  --quiet       標準エラー出力に進捗の行を出さない
  --on-server   このデバイスで変換できるものも変換サーバで変換する
  --json        結果のパスの代わりに、入力ごとに JSON オブジェクトを 1 つ出力する：input、output、
                status（converted、failed、cancelled のいずれか）、reason、seconds
  --from-menu   ファイルマネージャの「Convert to」と同じように実行する：進捗はデスクトップ通知に
                表示し、結果は元のファイルと同じフォルダに保存する（vellumin.conf の menus/results
                が output の場合は Output フォルダ）
  --no-verify   結果を開いて検査せずに、作成済みとみなす
  --            オプションの終わりを示す。以降はすべてファイル名として扱う

例: vellumin convert interview.wav --to mp3</translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation>使い方: vellumin types [--json]
出力形式を 1 行に 1 つずつ一覧表示する：形式とその名前。
--json を付けると、エンジンの形式表と変換できる組み合わせをツール向けに出力する。</translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation>使い方: vellumin history
完了した変換を 1 件につき 1 行、新しい順に表示する。</translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>%1 に変換</translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation>選択したファイルを Vellumin で %1 に変換します</translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation>Vellumin で開く</translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation>選択したファイルを Vellumin に渡します</translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation>%1。変換サーバーでも変換できませんでした</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>選択済み</translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation>%1 がいっぱいです。結果は %2 にあります</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>再生位置</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>実際のサイズ</translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation>別のアプリで開く…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>フォルダに表示</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>名前を付けて保存…</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>メールで送信</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation>フォルダに保存</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation>ステップ %1</translation>
    </message>
</context>
</TS>
