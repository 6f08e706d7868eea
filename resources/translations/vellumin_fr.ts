<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation>Une conversion est en cours</translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation>Ouvrir un autre fichier l’interrompra.</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Continuer la conversion</translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation>Arrêter et ouvrir</translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation>Vellumin</translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation>L’application rencontre un problème temporaire que nous nous efforçons de corriger au plus vite. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation>Impossible d’enregistrer le fichier téléchargé</translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation>Impossible de copier le fichier téléchargé</translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation>Échec de l’envoi&#xa0;: résultat vide</translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation>Le fichier converti n’est pas disponible</translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation>Impossible de copier le fichier converti</translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation>Vous utilisez une version obsolète de cette application. Mettez-la à jour pour convertir des fichiers</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation>Désolé, le fichier dépasse la taille maximale de %@</translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation>Votre fichier semble déjà être au format .%@. Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation>Les fichiers VOB sont refusés, car ils peuvent être protégés par le droit d’auteur</translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation>Échec de l’encodage</translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation>Échec de l’export&#xa0;: le contenu du fichier n’est pas pris en charge par la conversion locale.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation>Comment pouvons-nous vous aider&#xa0;?</translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation>Aide et FAQ</translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation>Aide et assistance</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Contacter l’assistance</translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation>Les fichiers sont envoyés par une connexion chiffrée et supprimés du serveur dès la fin de la conversion. Aucune trace permettant de vous identifier n’est conservée. Politique de confidentialité</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation>Votre fichier a été converti</translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation>Voir le fichier décompressé</translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation>En convertir un autre</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Share file</source>
        <translation>Partager le fichier</translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation>Vous aimez Vellumin&#xa0;?</translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation>Touchez le bouton pour la noter dans la boutique. Cela ne prend qu’un instant.</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Pas maintenant</translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation>Noter Vellumin</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation>Conversion de votre fichier</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation>Erreur lors de la conversion de votre fichier</translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation>Erreur de conversion</translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation>Conversion impossible</translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation>Cette conversion n’est pas possible.</translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation>%@ vers %@</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation>Quitter maintenant l’interrompra.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>Arrêter et quitter</translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation>Votre fichier sera bientôt prêt</translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation>Ce fichier est converti localement sur votre appareil.</translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation>Ce type de conversion est impossible ou pas encore pris en charge par l’application. Essayez un autre fichier ou un autre format de sortie.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation>Les conversions %@ ne sont pas prises en charge</translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation>Les conversions de %@ vers %@ ne sont pas prises en charge.</translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation>La conversion de %@ vers %@ a échoué</translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation>En savoir plus sur les fichiers %@</translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation>Conversion terminée&#xa0;!</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation>Fichiers convertis</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>Par date</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Par nom</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Par taille</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation>Voulez-vous vraiment supprimer ce dossier et tous les fichiers qu’il contient&#xa0;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>Décompresser</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Voulez-vous vraiment supprimer ce fichier&#xa0;?</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation>Ce média est protégé</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Another App</source>
        <translation>Autre app</translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation>Copier depuis une app</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation>Fichier depuis une URL</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation>Médiathèque</translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation>Bibliothèque iTunes</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation>Mac ou PC</translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation>Votre app Fichiers</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation>Fichiers convertis</translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation>FAQ et assistance</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Fichier source</translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation>Choisissez l’emplacement du fichier source</translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation>Ouvrir depuis une autre app</translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation>Ouvrir depuis une URL</translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation>Ouvrir depuis un ordinateur</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>Format de sortie</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Format de sortie</translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation>Choisissez le format du fichier de sortie</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation>Convertir le fichier</translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation>Saisissez le nom du fichier</translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation>Nouveau nom de fichier…</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Supprimer tous les fichiers</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation>Voulez-vous vraiment supprimer tous les fichiers source et convertis&#xa0;?</translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation>Oui, supprimer</translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation>Tous les fichiers source et convertis ont été supprimés.</translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation>Impossible d’afficher cette page&#xa0;: le lecteur de pages n’est pas installé.</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>Terminés&#xa0;: %1 sur %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 en échec</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Conversion de %n fichier</numerusform>
            <numerusform>Conversion de %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n fichier converti</numerusform>
            <numerusform>%n fichiers convertis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>%1 sur %n fichier converti</numerusform>
            <numerusform>%1 sur %n fichiers convertis</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation>vellumin&#xa0;: %1 attend un nombre supérieur ou égal à 1</translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation>vellumin&#xa0;: option inconnue %1</translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation>  --combine     avec --to pdf&#xa0;: un seul PDF de toutes les images données, une page chacune dans leur ordre
                (JPEG gardés tels quels), nommé d&apos;après --name ou la première image</translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation>vellumin&#xa0;: --combine fait un PDF d&apos;images&#xa0;; indiquez --to pdf</translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation>vellumin&#xa0;: %1&#xa0;: pas une image&#xa0;; --combine ne prend que des images</translation>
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
Choix pour le résultat (sans eux, le réglage par défaut du moteur s&apos;applique&#xa0;: -qscale 0, qualité JPEG 100)&#xa0;:
  --quality NIVEAU  l&apos;un de&#xa0;: %1&#xa0;; ce que chaque niveau donne à l&apos;encodeur&#xa0;:
%2
  --audio-bitrate KBPS  le débit du son en kbit/s (par exemple 192)
  --max-size PIXELS  le plus grand côté d&apos;une image, d&apos;une vidéo ou d&apos;un GIF&#xa0;; jamais agrandi
  --all-tracks  garder chaque piste audio et de sous-titres que le type de sortie peut contenir (par défaut&#xa0;: une de chaque)
  --keep-metadata  une photo garde ses détails (EXIF&#xa0;: date, appareil, copyright, lieu), redressée
  --keep-metadata=no-location  de même, sans le lieu (GPS)</translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation>vellumin&#xa0;: --quality prend l&apos;une des valeurs&#xa0;: %1</translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation>pistes audio&#xa0;: %1 en entrée, %2 gardées&#xa0;; pistes de sous-titres&#xa0;: %3 en entrée, %4 gardées&#xa0;; ajoutez --all-tracks pour tout garder</translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation>vellumin&#xa0;: le dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation>vellumin&#xa0;: dossier %1 créé</translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation>vellumin&#xa0;: --output-dir et --beside indiquent chacune où placer les résultats&#xa0;; n’en donnez qu’une</translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation>vellumin&#xa0;: %1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation>vellumin&#xa0;: le format de sortie «&#xa0;%1&#xa0;» sera proposé dès le prochain lancement, grâce au catalogue récupéré par ce lancement-ci&#xa0;; relancez la commande</translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation>vellumin&#xa0;: format de sortie inconnu «&#xa0;%1&#xa0;»&#xa0;; formats valides&#xa0;: %2</translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation>vellumin&#xa0;: le nom «&#xa0;%1&#xa0;» ne contient aucun caractère utilisable dans un nom de fichier</translation>
    </message>
    <message>
        <source>%1 of %2 converted:</source>
        <translation>%1 sur %2 convertis :</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1 : annulé</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1 : échec : %2</translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation>vellumin&#xa0;: %1&#xa0;: annulé</translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation>aucun serveur de conversion ne répond à %1</translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation>démarrez un serveur de conversion avec `vellumin-server` (voir vellumin-server --help) ou faites pointer server/baseUrl vers un serveur</translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation>le fichier est endommagé ou incomplet : %1</translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation>Aperçu du fichier</translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation>Partager le fichier converti</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>il est vide</translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation>le moteur multimédia est absent</translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation>il ne s’ouvre pas en tant que %1</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>il n’a pas de son</translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation>il n’a pas d’image</translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation>il ne contient ni son ni image</translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation>il s’arrête avant la fin (%1 s sur %2 s)</translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation>il est plus court que l’original (%1 s sur %2 s)</translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation>il est plus long que l’original (%1 s au lieu de %2 s)</translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation>sa fin ne se lit pas</translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation>le moteur d’images est absent</translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation>il ne se décode pas en tant que %1</translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation>il fait %1 × %2 pixels au lieu de %3 × %4</translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation>il ne s’ouvre pas en tant que PDF</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>il n’a aucune page</translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation>il a %1 pages sur %2</translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation>son archive est endommagée</translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation>il ne contient aucune page</translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation>la page %1 ne se décode pas en tant que %2</translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation>il contient %1 pages sur %2</translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation>ce n’est pas une archive ZIP de pages</translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation>ce n’est pas un fichier %1</translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation>Le fichier converti n’a pas réussi la vérification&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation>%1 (sur cet appareil&#xa0;: %2)</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Non convertis</translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation>Parcourir les résultats</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>Progression globale</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>Sur le serveur</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation>Fermer maintenant interrompra la conversion des fichiers restants.</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>Arrêter la conversion</translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation>Aucun format de sortie ne convient à tous ces fichiers. Convertissez-les par petits groupes.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n fichier non retenu&#xa0;: il dépasse la taille maximale de %1.</numerusform>
            <numerusform>%n fichiers non retenus&#xa0;: chacun dépasse la taille maximale de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>Convertir %n fichier</numerusform>
            <numerusform>Convertir %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>%n de ces fichiers est déjà au format .%1. Voulez-vous vraiment continuer&#xa0;?</numerusform>
            <numerusform>%n de ces fichiers sont déjà au format .%1. Voulez-vous vraiment continuer&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation>Partager les résultats</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>envoi</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>conversion</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>téléchargement</translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation>conversion sur cet appareil</translation>
    </message>
    <message>
        <source>working</source>
        <translation>en cours</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation>ceci est un %1, pas ce que dit l’extension .%2</translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation>adresse web non valide</translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation>en attente du serveur</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation>le disque contenant %1 est plein&#xa0;: %2</translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation>une adresse web n’a pas de dossier où placer le résultat&#xa0;; il se trouve dans %1</translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation>impossible d’écrire dans %1&#xa0;; le résultat se trouve dans %2</translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation>la page %1 fait %2 × %3 pixels au lieu de %4 × %5</translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation>il ne contient aucun texte alors que le document en contient</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>La conversion a échoué.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>La conversion a été annulée.</translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation>Les fichiers de cette conversion ont été supprimés.</translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation>Impossible de récupérer le fichier à son adresse.</translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation>Ce serveur n’est pas autorisé à récupérer des fichiers à l’adresse de ce fichier.</translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation>Le fichier dépasse la taille acceptée par ce serveur.</translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation>Ce serveur ne connaît pas ce type de fichier.</translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation>La conversion a pris trop de temps et a été arrêtée.</translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation>La conversion de fichiers %1 en %2 n’est pas possible.</translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation>Impossible de convertir le document.</translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation>Impossible d’enregistrer le fichier converti.</translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation>La conversion a échoué après %1 tentatives : le fichier a interrompu le convertisseur à chaque fois.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation>Le convertisseur s’est arrêté sur ce fichier : il lui fallait plus que ses %1 Mio de mémoire.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation>Le convertisseur s’est arrêté sur ce fichier : il a utilisé plus que ses %1 secondes de temps processeur.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation>Le convertisseur s’est arrêté sur ce fichier : signal %1.</translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation>Le convertisseur s’est arrêté sur ce fichier sans résultat.</translation>
    </message>
    <message>
        <source>usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                        [--] INPUT...
       vellumin types
       vellumin history
       vellumin --version
Each command answers --help.</source>
        <translation>utilisation&#xa0;: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                               [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                               [--] INPUT...
              vellumin types
              vellumin history
              vellumin --version
Chaque commande affiche son aide avec --help.</translation>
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
        <translation>utilisation&#xa0;: vellumin convert [options] [--] INPUT...
Convertit chaque INPUT (un fichier ou une adresse http(s)) et affiche le chemin de chaque résultat,
dans l’ordre des entrées. Les résultats sont placés dans %1
sauf indication contraire de --output-dir ou --beside&#xa0;; aucun fichier n’est jamais remplacé&#xa0;: un
nom déjà pris reçoit un numéro.

  --to TYPE     le format de sortie (obligatoire)&#xa0;; au choix&#xa0;: %2
  --name BASE   le nom du résultat, sans extension
  --output-dir DIR  placer les résultats dans DIR
  --beside      placer chaque résultat dans le dossier de son entrée
  --jobs N      conversions simultanées sur cet appareil (par défaut&#xa0;: %3, le nombre de cœurs)
  --server-jobs N  conversions simultanées sur le serveur, en plus de celles-ci (par défaut&#xa0;: 4)
  --yes, -y     convertir sans demander quand un changement de format nécessite une confirmation
  --quiet       aucune ligne de progression sur la sortie d’erreur standard
  --on-server   convertir sur le serveur de conversion, même ce que cet appareil pourrait convertir
  --json        afficher un objet JSON par entrée au lieu du chemin du résultat&#xa0;: input, output,
                status (converted, failed ou cancelled), reason et seconds
  --from-menu   comme le lance «&#xa0;Convert to&#xa0;» d’un gestionnaire de fichiers&#xa0;: progression dans les
                notifications du bureau, résultats à côté des originaux (ou dans le dossier Output
                si menus/results vaut output dans vellumin.conf)
  --no-verify   considérer les résultats comme créés, sans les ouvrir ni les vérifier d’abord
  --            termine les options&#xa0;: tout ce qui suit est un nom de fichier

Exemple&#xa0;: vellumin convert interview.wav --to mp3</translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation>utilisation&#xa0;: vellumin types [--json]
Liste les formats de sortie, un par ligne&#xa0;: le format et son nom.
Avec --json, affiche la table des types des moteurs et les paires qu’ils convertissent, pour les outils.</translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation>utilisation&#xa0;: vellumin history
Affiche une ligne par conversion terminée, de la plus récente à la plus ancienne.</translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation>Convertir en</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Convertir en %1</translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation>Convertit les fichiers sélectionnés en %1 avec Vellumin</translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation>Ouvrir dans Vellumin</translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation>Transmet les fichiers sélectionnés à Vellumin</translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation>%1 ; le serveur de conversion ne l’a pas convertie non plus</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>choisi</translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation>%1 est plein ; le résultat est dans %2</translation>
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
        <translation>Lire</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation>Ouvrir avec…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Envoyer par e-mail</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation>Enregistrer dans un dossier</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation>Étape %1</translation>
    </message>
</context>
</TS>
