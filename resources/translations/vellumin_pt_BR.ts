<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation>Há uma conversão em andamento</translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation>Abrir outro arquivo vai interrompê-la.</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Continuar convertendo</translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation>Parar e abrir</translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation>Vellumin</translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation>O app está com um problema temporário que já estamos corrigindo. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation>Não foi possível salvar o arquivo baixado</translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation>Não foi possível copiar o arquivo baixado</translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation>Falha no envio: resultado vazio</translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation>O arquivo convertido não está disponível</translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation>Não foi possível copiar o arquivo convertido</translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation>Você está usando uma versão desatualizada deste app. Atualize o app para converter arquivos</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation>Desculpe, o arquivo ultrapassa o limite de %@</translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation>Seu arquivo parece já estar em .%@. Tem certeza de que quer fazer isso?</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation>Arquivos VOB não são permitidos, pois podem estar protegidos por direitos autorais</translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation>Falha na codificação</translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation>Falha na exportação: o conteúdo do arquivo não é compatível com a conversão local.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation>Como podemos ajudar?</translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation>Ajuda e perguntas frequentes</translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation>Ajuda e suporte</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Falar com o suporte</translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation>Os arquivos são enviados por uma conexão criptografada e apagados do servidor logo após a conversão. Nenhum registro identificável é mantido. Política de Privacidade</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidade</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation>Seu arquivo foi convertido</translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation>Ver arquivo descompactado</translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation>Converter outro</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Share file</source>
        <translation>Compartilhar arquivo</translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation>Está gostando do Vellumin?</translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation>Toque no botão para avaliar na loja. Leva só um instante.</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Agora não</translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation>Avaliar o Vellumin</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convertendo</translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation>Convertendo seu arquivo</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Enviando</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Baixando</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation>Erro ao converter seu arquivo</translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation>Erro na conversão</translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation>Não conversível</translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation>Esta conversão não é possível.</translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation>%@ para %@</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation>Sair agora vai interrompê-la.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>Parar e sair</translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation>Seu arquivo ficará pronto em instantes</translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation>Este arquivo está sendo convertido no seu dispositivo.</translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation>Este tipo de conversão é impossível ou ainda não é compatível com o app. Tente outro arquivo ou outro formato de saída.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation>Não oferecemos conversões de %@</translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation>Não oferecemos conversões de %@ para %@.</translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation>A conversão de %@ para %@ falhou</translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation>Mais informações sobre arquivos %@</translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation>Conversão concluída!</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>Remover pasta</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation>Arquivos convertidos</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>Por data</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Por nome</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Por tamanho</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation>Tem certeza de que quer excluir esta pasta e todos os arquivos dentro dela?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>Descompactar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Tem certeza de que quer excluir este arquivo?</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation>Esta mídia está protegida</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>Another App</source>
        <translation>Outro app</translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation>Copiar de um app</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation>Arquivo de uma URL</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation>Biblioteca de mídia</translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation>Biblioteca do iTunes</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computador</translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation>Mac ou PC</translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation>Seu app Arquivos</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation>Ver arquivos convertidos</translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation>FAQ e suporte</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Arquivo de entrada</translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation>Escolha onde está o arquivo de entrada</translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation>Abrir de outro app</translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation>Abrir de uma URL</translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation>Abrir de um computador</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>Formato de saída</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Formato de saída</translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation>Escolha o formato do arquivo de saída</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation>Converter arquivo</translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation>Digite o nome do arquivo</translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation>Novo nome do arquivo…</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Termos de Uso</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Excluir todos os arquivos</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation>Tem certeza de que quer excluir todos os arquivos de entrada e de saída?</translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation>Sim, excluir</translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation>Todos os arquivos de entrada e de saída foram excluídos.</translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation>Não é possível mostrar esta página: o visualizador de páginas não está instalado.</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>Concluídos: %1 de %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 com falha</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Convertendo %n arquivo</numerusform>
            <numerusform>Convertendo %n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n arquivo convertido</numerusform>
            <numerusform>%n arquivos convertidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>Convertidos: %1 de %n arquivo</numerusform>
            <numerusform>Convertidos: %1 de %n arquivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir pasta</translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation>vellumin: %1 requer um número maior ou igual a 1</translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation>vellumin: opção desconhecida %1</translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation>  --combine     com --to pdf: um só PDF de todas as imagens dadas, uma página cada na ordem delas
                (JPEGs como estão), com o nome de --name ou da primeira imagem</translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation>vellumin: --combine faz um PDF de imagens; informe --to pdf</translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation>vellumin: %1: não é uma imagem; --combine aceita só imagens</translation>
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
Escolhas para o resultado (sem elas vale o padrão do mecanismo: -qscale 0, qualidade JPEG 100):
  --quality NÍVEL  um de: %1; o que cada nível passa ao codificador:
%2
  --audio-bitrate KBPS  a taxa de bits do som em kbit/s (por exemplo 192)
  --max-size PIXELS  o lado maior de uma imagem, vídeo ou GIF; nunca ampliado
  --all-tracks  manter cada faixa de áudio e de legenda que o tipo de saída comporta (padrão: uma de cada)
  --keep-metadata  uma foto mantém seus dados (EXIF: data, câmera, direitos autorais, local), endireitada
  --keep-metadata=no-location  o mesmo sem o local (GPS)</translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation>vellumin: --quality aceita um de: %1</translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation>faixas de áudio: %1 na entrada, %2 mantidas; faixas de legenda: %3 na entrada, %4 mantidas; use --all-tracks para manter todas</translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation>vellumin: não é possível criar a pasta %1</translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation>vellumin: pasta %1 criada</translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation>vellumin: --output-dir e --beside indicam onde ficam os resultados; use só uma</translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation>vellumin: %1 não é uma pasta</translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation>vellumin: o formato de saída “%1” estará disponível a partir da próxima execução, com o catálogo que esta baixou; execute o comando de novo</translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation>vellumin: formato de saída desconhecido “%1”; formatos válidos: %2</translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation>vellumin: o nome “%1” não tem nenhum caractere que um nome de arquivo possa usar</translation>
    </message>
    <message>
        <source>%1 of %2 converted:</source>
        <translation>%1 de %2 convertidos:</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancelado</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: falhou: %2</translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation>vellumin: %1: cancelado</translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation>nenhum servidor de conversão responde em %1</translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation>inicie um servidor de conversão com `vellumin-server` (veja vellumin-server --help) ou aponte server/baseUrl para um</translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation>o arquivo está danificado ou incompleto: %1</translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation>Visualizar arquivo</translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation>Compartilhar arquivo convertido</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>ele está vazio</translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation>o mecanismo de mídia está ausente</translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation>ele não abre como %1</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>ele não tem som</translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation>ele não tem imagem</translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation>ele não contém som nem imagem</translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation>ele para antes do fim (%1 s de %2 s)</translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation>ele é mais curto que o original (%1 s de %2 s)</translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation>ele é mais longo que o original (%1 s em vez de %2 s)</translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation>o final dele não é reproduzido</translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation>o mecanismo de imagens está ausente</translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation>ele não é decodificado como %1</translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation>ele tem %1 × %2 pixels em vez de %3 × %4</translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation>ele não abre como PDF</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>ele não tem páginas</translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation>ele tem %1 de %2 páginas</translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation>o arquivo compactado está danificado</translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation>ele não contém páginas</translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation>a página %1 não é decodificada como %2</translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation>ele contém %1 de %2 páginas</translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation>não é um arquivo ZIP de páginas</translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation>não é um arquivo %1</translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation>O arquivo convertido não passou na verificação: %1</translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation>%1 (neste dispositivo: %2)</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Não convertidos</translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation>Ver os resultados</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>Progresso geral</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Aguardando</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>No servidor</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Falha: %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation>Fechar agora vai interromper a conversão dos arquivos restantes.</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>Parar de converter</translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation>Nenhum formato de saída serve para todos estes arquivos. Converta-os em grupos menores.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n com falha</numerusform>
            <numerusform>%n com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n arquivo deixado de fora: ele ultrapassa o limite de %1.</numerusform>
            <numerusform>%n arquivos deixados de fora: cada um ultrapassa o limite de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n arquivo</numerusform>
            <numerusform>%n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>Converter %n arquivo</numerusform>
            <numerusform>Converter %n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>%n destes arquivos já está em .%1. Tem certeza de que quer fazer isso?</numerusform>
            <numerusform>%n destes arquivos já estão em .%1. Tem certeza de que quer fazer isso?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation>Compartilhar os resultados</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>enviando</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>convertendo</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>baixando</translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation>convertendo neste dispositivo</translation>
    </message>
    <message>
        <source>working</source>
        <translation>em andamento</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>arquivo não encontrado</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>é uma pasta, não um arquivo</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>não pode ser lido</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>o arquivo está vazio</translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation>isto é um %1, não o que a extensão .%2 diz</translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation>não é um endereço da web válido</translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation>aguardando o servidor</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation>o disco que contém %1 está cheio: %2</translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation>um endereço da web não tem pasta para colocar o resultado; ele está em %1</translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation>não é possível gravar em %1; o resultado está em %2</translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation>a página %1 tem %2 × %3 pixels em vez de %4 × %5</translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation>ele não contém texto, embora o documento contenha</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>A conversão falhou.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>A conversão foi cancelada.</translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation>Os arquivos desta conversão foram excluídos.</translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation>Não foi possível obter o arquivo no endereço dele.</translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation>Este servidor não tem permissão para obter arquivos do endereço deste arquivo.</translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation>O arquivo é maior do que este servidor aceita.</translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation>Este servidor não reconhece este tipo de arquivo.</translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation>A conversão demorou demais e foi interrompida.</translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation>Não é possível converter arquivos %1 em %2.</translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation>Não foi possível converter o documento.</translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation>Não foi possível salvar o arquivo convertido.</translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation>A conversão falhou após %1 tentativas: o arquivo interrompeu o conversor todas as vezes.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation>O conversor parou neste arquivo: precisava de mais do que seus %1 MiB de memória.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation>O conversor parou neste arquivo: usou mais do que seus %1 segundos de tempo de processador.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation>O conversor parou neste arquivo: sinal %1.</translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation>O conversor parou neste arquivo sem um resultado.</translation>
    </message>
    <message>
        <source>usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                        [--] INPUT...
       vellumin types
       vellumin history
       vellumin --version
Each command answers --help.</source>
        <translation>uso: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                      [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                      [--] INPUT...
     vellumin types
     vellumin history
     vellumin --version
Cada comando mostra sua ajuda com --help.</translation>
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
        <translation>uso: vellumin convert [opções] [--] INPUT...
Converte cada INPUT (um arquivo ou um endereço http(s)) e mostra o caminho de cada resultado, na
ordem das entradas. Os resultados vão para %1
a menos que --output-dir ou --beside indiquem outro lugar; nenhum arquivo jamais é substituído: um
nome já usado recebe um número.

  --to TYPE     o formato de saída (obrigatório); um destes: %2
  --name BASE   o nome do resultado, sem extensão
  --output-dir DIR  colocar os resultados em DIR
  --beside      colocar cada resultado na pasta da sua entrada
  --jobs N      conversões simultâneas neste dispositivo (padrão: %3, o número de núcleos)
  --server-jobs N  conversões simultâneas no servidor, além dessas (padrão: 4)
  --yes, -y     converter sem perguntar quando uma mudança de formato exigir confirmação
  --quiet       nenhuma linha de progresso na saída de erro padrão
  --on-server   converter no servidor de conversão mesmo o que este dispositivo conseguiria converter
  --json        mostrar um objeto JSON por entrada em vez do caminho do resultado: input, output,
                status (converted, failed ou cancelled), reason e seconds
  --from-menu   como o “Convert to” de um gerenciador de arquivos o executa: progresso em notificações
                da área de trabalho, resultados ao lado dos originais (ou na pasta Output quando
                menus/results em vellumin.conf for output)
  --no-verify   considerar os resultados prontos, sem abri-los nem verificá-los antes
  --            encerra as opções: o que vem depois são nomes de arquivo

Exemplo: vellumin convert interview.wav --to mp3</translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation>uso: vellumin types [--json]
Lista os formatos de saída, um por linha: o formato e seu nome.
Com --json, mostra a tabela de tipos dos motores e os pares que eles convertem, para ferramentas.</translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation>uso: vellumin history
Mostra uma linha por conversão concluída, da mais recente para a mais antiga.</translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation>Converter para</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Converter para %1</translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation>Converte os arquivos selecionados para %1 com o Vellumin</translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation>Abrir no Vellumin</translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation>Envia os arquivos selecionados ao Vellumin</translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation>%1; o servidor de conversão também não a converteu</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>escolhido</translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation>%1 está cheio; o resultado está em %2</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamanho real</translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation>Abrir com…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Mostrar na pasta</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Salvar como…</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Enviar por e-mail</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation>Salvar em uma pasta</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation>Etapa %1</translation>
    </message>
</context>
</TS>
