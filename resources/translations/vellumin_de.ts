<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation>Eine Umwandlung läuft</translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation>Wenn Sie eine andere Datei öffnen, wird sie abgebrochen.</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Weiter umwandeln</translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation>Abbrechen und öffnen</translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation>Vellumin</translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation>Es gibt ein vorübergehendes Problem mit der App, an dessen Behebung wir arbeiten. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation>Die heruntergeladene Datei konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation>Die heruntergeladene Datei konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation>Hochladen fehlgeschlagen: leeres Ergebnis</translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation>Die umgewandelte Datei ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation>Die umgewandelte Datei konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation>Sie verwenden eine veraltete Version dieser App. Bitte aktualisieren Sie die App, um Dateien umzuwandeln</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation>Die Datei ist leider größer als erlaubt (%@)</translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation>Ihre Datei scheint bereits im Format .%@ zu sein. Möchten Sie trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation>VOB-Dateien sind nicht erlaubt, da sie urheberrechtlich geschützt sein können</translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation>Kodieren fehlgeschlagen</translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation>Export fehlgeschlagen: Der Dateiinhalt wird bei der Umwandlung auf dem Gerät nicht unterstützt.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation>Wie können wir helfen?</translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation>Hilfe und FAQ</translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation>Hilfe und Support</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation>Dateien werden verschlüsselt hochgeladen und nach der Umwandlung sofort vom Server gelöscht. Es werden keine personenbezogenen Aufzeichnungen über die Umwandlung gespeichert. Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation>Ihre Datei wurde umgewandelt</translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation>Entpackte Datei anzeigen</translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation>Weitere umwandeln</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Share file</source>
        <translation>Datei teilen</translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation>Gefällt Ihnen Vellumin?</translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation>Tippen Sie auf die Schaltfläche, um die App im Store zu bewerten. Es dauert nur einen Moment.</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation>Vellumin bewerten</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation>Ihre Datei wird umgewandelt</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation>Ihre Datei konnte nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation>Fehler beim Umwandeln</translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation>Nicht umwandelbar</translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation>Diese Umwandlung ist nicht möglich.</translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation>%@ in %@</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation>Wenn Sie jetzt beenden, wird sie abgebrochen.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>Abbrechen und beenden</translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation>Ihre Datei ist gleich fertig</translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation>Diese Datei wird direkt auf Ihrem Gerät umgewandelt.</translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation>Diese Art der Umwandlung ist nicht möglich oder wird von der App noch nicht unterstützt. Bitte versuchen Sie eine andere Datei oder ein anderes Zielformat.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation>Umwandlungen von %@ werden nicht unterstützt</translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation>Umwandlungen von %@ in %@ werden nicht unterstützt.</translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation>Die Umwandlung von %@ in %@ ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation>Mehr über %@-Dateien</translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation>Umwandlung abgeschlossen!</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>Ordner entfernen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation>Umgewandelte Dateien</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>Nach Datum</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Nach Name</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Nach Größe</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation>Möchten Sie diesen Ordner und alle Dateien darin wirklich löschen?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Möchten Sie diese Datei wirklich löschen?</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation>Dieses Medium ist geschützt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Another App</source>
        <translation>Andere App</translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation>Aus einer App kopieren</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation>Datei von einer URL</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation>Mediathek</translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation>iTunes-Mediathek</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation>Mac oder PC</translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation>Ihre Dateien-App</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation>Umgewandelte Dateien</translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation>FAQ und Support</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Quelldatei</translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation>Wählen Sie, woher die Datei kommt</translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation>Aus einer anderen App öffnen</translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation>Von einer URL öffnen</translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation>Von einem Computer öffnen</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>Zielformat</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Zielformat</translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation>Wählen Sie das Format der neuen Datei</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation>Datei umwandeln</translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation>Dateinamen eingeben</translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation>Neuer Dateiname…</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Alle Dateien löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation>Möchten Sie wirklich alle Quell- und Zieldateien löschen?</translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation>Ja, löschen</translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation>Alle Quell- und Zieldateien wurden gelöscht.</translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation>Diese Seite kann nicht angezeigt werden: Die Seitenanzeige ist nicht installiert.</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 von %2 erledigt</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>%n Datei wird umgewandelt</numerusform>
            <numerusform>%n Dateien werden umgewandelt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n Datei umgewandelt</numerusform>
            <numerusform>%n Dateien umgewandelt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>%1 von %n Datei umgewandelt</numerusform>
            <numerusform>%1 von %n Dateien umgewandelt</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation>vellumin: %1 erwartet eine Zahl ab 1</translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation>vellumin: unbekannte Option %1</translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation>  --combine     mit --to pdf: ein PDF aus allen angegebenen Bildern, je eine Seite in ihrer Reihenfolge
                (JPEGs unverändert), benannt nach --name oder dem ersten Bild</translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation>vellumin: --combine macht ein PDF aus Bildern; geben Sie --to pdf an</translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation>vellumin: %1: kein Bild; --combine nimmt nur Bilder</translation>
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
Einstellungen für das Ergebnis (ohne sie gilt die Vorgabe der Engine: -qscale 0, JPEG-Qualität 100):
  --quality STUFE  eine von: %1; was jede Stufe dem Encoder übergibt:
%2
  --audio-bitrate KBPS  die Bitrate des Tons in kbit/s (zum Beispiel 192)
  --max-size PIXEL  die längste Seite eines Bildes, Videos oder GIFs; nie vergrößert
  --all-tracks  jede Ton- und Untertitelspur behalten, die der Ausgabetyp aufnehmen kann (Vorgabe: je eine)
  --keep-metadata  ein Foto behält seine Angaben (EXIF: Datum, Kamera, Urheberrecht, Ort), aufrecht gedreht
  --keep-metadata=no-location  ebenso, aber ohne den Ort (GPS)</translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation>vellumin: --quality erwartet eine von: %1</translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation>Tonspuren: %1 vorhanden, %2 behalten; Untertitelspuren: %3 vorhanden, %4 behalten; mit --all-tracks bleiben alle</translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation>vellumin: der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation>vellumin: Ordner %1 angelegt</translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation>vellumin: --output-dir und --beside legen beide fest, wohin die Ergebnisse kommen; geben Sie nur eine an</translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation>vellumin: %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation>vellumin: Das Zielformat „%1“ steht ab dem nächsten Start zur Verfügung, mit dem Katalog, den dieser Start geladen hat; führen Sie den Befehl erneut aus</translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation>vellumin: unbekanntes Zielformat „%1“; gültige Formate: %2</translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation>vellumin: Der Name „%1“ enthält keine Zeichen, die ein Dateiname verwenden darf</translation>
    </message>
    <message>
        <source>%1 of %2 converted:</source>
        <translation>%1 von %2 umgewandelt:</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: abgebrochen</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation>vellumin: %1: abgebrochen</translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation>unter %1 antwortet kein Umwandlungsserver</translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation>starten Sie einen Umwandlungsserver mit `vellumin-server` (siehe vellumin-server --help) oder richten Sie server/baseUrl auf einen</translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation>die Datei ist beschädigt oder unvollständig: %1</translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation>Datei ansehen</translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation>Umgewandelte Datei teilen</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation>das Medienmodul fehlt</translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation>sie lässt sich nicht als %1 öffnen</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>sie hat keinen Ton</translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation>sie hat kein Bild</translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation>sie enthält weder Ton noch Bild</translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation>sie bricht vor dem Ende ab (%1 s von %2 s)</translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation>sie ist kürzer als das Original (%1 s von %2 s)</translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation>sie ist länger als das Original (%1 s statt %2 s)</translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation>ihr Ende lässt sich nicht abspielen</translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation>das Bildmodul fehlt</translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation>sie lässt sich nicht als %1 lesen</translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation>sie hat %1 × %2 Pixel statt %3 × %4</translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation>sie lässt sich nicht als PDF öffnen</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>sie hat keine Seiten</translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation>sie hat %1 von %2 Seiten</translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation>das Archiv ist beschädigt</translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation>sie enthält keine Seiten</translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation>Seite %1 lässt sich nicht als %2 lesen</translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation>sie enthält %1 von %2 Seiten</translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation>sie ist kein ZIP-Archiv mit Seiten</translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation>sie ist keine %1-Datei</translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation>Die umgewandelte Datei hat die Prüfung nicht bestanden: %1</translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation>%1 (auf diesem Gerät: %2)</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Nicht umgewandelt</translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation>Ergebnisse ansehen</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>Auf dem Server</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation>Wenn Sie jetzt schließen, wird die Umwandlung der übrigen Dateien abgebrochen.</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>Umwandlung abbrechen</translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation>Kein Zielformat passt zu allen diesen Dateien. Wandeln Sie sie in kleineren Gruppen um.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n Datei ausgelassen: Sie ist größer als erlaubt (%1).</numerusform>
            <numerusform>%n Dateien ausgelassen: Jede ist größer als erlaubt (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>%n Datei umwandeln</numerusform>
            <numerusform>%n Dateien umwandeln</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>%n dieser Dateien ist bereits im Format .%1. Möchten Sie trotzdem fortfahren?</numerusform>
            <numerusform>%n dieser Dateien sind bereits im Format .%1. Möchten Sie trotzdem fortfahren?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation>Ergebnisse teilen</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>wird hochgeladen</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>wird umgewandelt</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>wird heruntergeladen</translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation>wird auf diesem Gerät umgewandelt</translation>
    </message>
    <message>
        <source>working</source>
        <translation>in Arbeit</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation>dies ist ein(e) %1, nicht was die Endung .%2 sagt</translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation>keine gültige Webadresse</translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation>wartet auf den Server</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation>der Datenträger mit %1 ist voll: %2</translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation>eine Webadresse hat keinen Ordner für das Ergebnis; es liegt in %1</translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation>in %1 kann nicht geschrieben werden; das Ergebnis liegt in %2</translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation>Seite %1 hat %2 × %3 Pixel statt %4 × %5</translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation>sie enthält keinen Text, obwohl das Dokument welchen enthält</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>Die Umwandlung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>Die Umwandlung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation>Die Dateien dieser Umwandlung wurden gelöscht.</translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation>Die Datei konnte nicht von ihrer Adresse abgerufen werden.</translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation>Von der Adresse dieser Datei darf dieser Server keine Dateien abrufen.</translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation>Die Datei ist größer, als dieser Server annimmt.</translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation>Diesen Dateityp kennt dieser Server nicht.</translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation>Die Umwandlung hat zu lange gedauert und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation>%1-Dateien können nicht in %2 umgewandelt werden.</translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation>Das Dokument konnte nicht umgewandelt werden.</translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation>Die umgewandelte Datei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation>Die Umwandlung ist nach %1 Versuchen fehlgeschlagen: Die Datei hat das Umwandlungsprogramm jedes Mal beendet.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation>Das Umwandlungsprogramm hat bei dieser Datei aufgehört: Es hätte mehr als die ihm zustehenden %1 MiB Speicher gebraucht.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation>Das Umwandlungsprogramm hat bei dieser Datei aufgehört: Es hat mehr als die ihm zustehenden %1 Sekunden Rechenzeit verbraucht.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation>Das Umwandlungsprogramm hat bei dieser Datei aufgehört: Signal %1.</translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation>Das Umwandlungsprogramm hat bei dieser Datei ohne Ergebnis aufgehört.</translation>
    </message>
    <message>
        <source>usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                        [--] INPUT...
       vellumin types
       vellumin history
       vellumin --version
Each command answers --help.</source>
        <translation>Aufruf: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                         [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                         [--] INPUT...
        vellumin types
        vellumin history
        vellumin --version
Jeder Befehl zeigt mit --help seine Hilfe an.</translation>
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
        <translation>Aufruf: vellumin convert [Optionen] [--] INPUT...
Wandelt jedes INPUT (eine Datei oder eine http(s)-Adresse) um und gibt den Pfad jedes Ergebnisses aus,
in der Reihenfolge der Eingaben. Die Ergebnisse kommen nach %1
(sofern --output-dir oder --beside nichts anderes festlegt); keine Datei wird je ersetzt: Ein bereits
vergebener Name erhält eine Nummer.

  --to TYPE     das Zielformat (erforderlich); eines von: %2
  --name BASE   der Name des Ergebnisses, ohne Endung
  --output-dir DIR  die Ergebnisse in DIR ablegen
  --beside      jedes Ergebnis im Ordner seiner Eingabe ablegen
  --jobs N      gleichzeitige Umwandlungen auf diesem Gerät (Standard: %3, die Anzahl der Kerne)
  --server-jobs N  gleichzeitige Umwandlungen auf dem Server, zusätzlich zu diesen (Standard: 4)
  --yes, -y     ohne Rückfrage umwandeln, wenn ein Formatwechsel eine Bestätigung verlangt
  --quiet       keine Fortschrittszeilen auf der Standardfehlerausgabe
  --on-server   auf dem Umwandlungsserver umwandeln, auch was dieses Gerät selbst umwandeln könnte
  --json        je Eingabe ein JSON-Objekt statt des Ergebnispfads ausgeben: input, output,
                status (converted, failed oder cancelled), reason und seconds
  --from-menu   so, wie „Convert to“ eines Dateimanagers es aufruft: Fortschritt in
                Desktop-Benachrichtigungen, Ergebnisse neben den Originalen (oder im Ordner Output,
                wenn menus/results in vellumin.conf output ist)
  --no-verify   Ergebnisse als erstellt werten, ohne sie vorher zu öffnen und zu prüfen
  --            beendet die Optionen: Was folgt, sind Dateinamen

Beispiel: vellumin convert interview.wav --to mp3</translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation>Aufruf: vellumin types [--json]
Listet die Zielformate auf, eines pro Zeile: das Format und seinen Namen.
Mit --json gibt es stattdessen die Typentabelle der Engines und die Paare aus, die sie umwandeln, für Werkzeuge.</translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation>Aufruf: vellumin history
Gibt eine Zeile pro abgeschlossener Umwandlung aus, die neueste zuerst.</translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation>Umwandeln in</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>In %1 umwandeln</translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation>Wandelt die ausgewählten Dateien mit Vellumin in %1 um</translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation>In Vellumin öffnen</translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation>Übergibt die ausgewählten Dateien an Vellumin</translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation>%1; auch der Umwandlungsserver hat sie nicht umgewandelt</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>ausgewählt</translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation>%1 ist voll; das Ergebnis liegt in %2</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation>Öffnen mit…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Per E-Mail senden</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation>In Ordner speichern</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation>Schritt %1</translation>
    </message>
</context>
</TS>
