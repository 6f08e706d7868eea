<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation>Hay una conversión en curso</translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation>Si abre otro archivo, se detendrá.</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Seguir convirtiendo</translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation>Detener y abrir</translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation>Vellumin</translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation>La aplicación tiene un problema temporal que estamos solucionando. Vuelva a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation>No se pudo guardar el archivo descargado</translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation>No se pudo copiar el archivo descargado</translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation>Error al subir: resultado vacío</translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation>El archivo convertido no está disponible</translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation>No se pudo copiar el archivo convertido</translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation>Está usando una versión antigua de esta aplicación. Actualícela para convertir archivos</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation>Lo sentimos, el archivo supera el límite de %@</translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation>Parece que su archivo ya es .%@. ¿Seguro que quiere hacerlo?</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation>No se admiten archivos VOB porque pueden estar protegidos por derechos de autor</translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation>Error de codificación</translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation>Error al exportar: la conversión local no admite el contenido del archivo.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation>¿En qué podemos ayudarle?</translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation>Ayuda y preguntas frecuentes</translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation>Ayuda y soporte</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Contactar con soporte</translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation>Los archivos se suben por una conexión cifrada y se eliminan del servidor en cuanto termina la conversión. No se guarda ningún registro identificable. Política de privacidad</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation>Su archivo se ha convertido</translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation>Ver archivo descomprimido</translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation>Convertir otro</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Share file</source>
        <translation>Compartir archivo</translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation>¿Le gusta Vellumin?</translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation>Toque el botón para valorarla en la tienda. Solo le llevará un momento.</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation>Valorar Vellumin</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation>Convirtiendo su archivo</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Subiendo</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation>Error al convertir su archivo</translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation>Error al convertir</translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation>No convertible</translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation>Esta conversión no es posible.</translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation>%@ a %@</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation>Si sale ahora, se detendrá.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>Detener y salir</translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation>Su archivo estará listo en breve</translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation>Este archivo se está convirtiendo en su dispositivo.</translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation>Este tipo de conversión no es posible o la aplicación aún no lo admite. Pruebe con otro archivo o con otro formato de salida.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation>No admitimos conversiones de %@</translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation>No admitimos conversiones de %@ a %@.</translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation>La conversión de %@ a %@ ha fallado</translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation>Más información sobre archivos %@</translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation>¡Conversión terminada!</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>Eliminar carpeta</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation>Archivos convertidos</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>Por fecha</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Por nombre</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Por tamaño</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation>¿Seguro que quiere eliminar esta carpeta y todos sus archivos?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>Descomprimir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>¿Seguro que quiere eliminar este archivo?</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation>Este contenido está protegido</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Another App</source>
        <translation>Otra app</translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation>Copiar desde una app</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation>Archivo desde una URL</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation>Biblioteca multimedia</translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation>Biblioteca de iTunes</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordenador</translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation>Mac o PC</translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation>Su app Archivos</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation>Ver archivos convertidos</translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation>FAQ y soporte</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Archivo de entrada</translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation>Elija dónde está el archivo de entrada</translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation>Abrir desde otra app</translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation>Abrir desde una URL</translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation>Abrir desde un ordenador</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>Formato de salida</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Formato de salida</translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation>Elija el formato del archivo de salida</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation>Convertir archivo</translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation>Escriba el nombre del archivo</translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation>Nuevo nombre de archivo…</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Condiciones de uso</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Eliminar todos los archivos</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation>¿Seguro que quiere eliminar todos los archivos de entrada y de salida?</translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation>Sí, eliminar</translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation>Se han eliminado todos los archivos de entrada y de salida.</translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation>No se puede mostrar esta página: el visor de páginas no está instalado.</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>Listos: %1 de %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 con errores</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Convirtiendo %n archivo</numerusform>
            <numerusform>Convirtiendo %n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n archivo convertido</numerusform>
            <numerusform>%n archivos convertidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>Convertidos: %1 de %n archivo</numerusform>
            <numerusform>Convertidos: %1 de %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation>vellumin: %1 requiere un número mayor o igual que 1</translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation>vellumin: opción desconocida %1</translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation>  --combine     con --to pdf: un solo PDF de todas las imágenes dadas, una página cada una en su orden
                (los JPEG tal cual), con el nombre de --name o de la primera imagen</translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation>vellumin: --combine hace un PDF de imágenes; indique --to pdf</translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation>vellumin: %1: no es una imagen; --combine solo admite imágenes</translation>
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
Opciones para el resultado (sin ellas se usa el valor predeterminado del motor: -qscale 0, calidad JPEG 100):
  --quality NIVEL  uno de: %1; lo que cada nivel da al codificador:
%2
  --audio-bitrate KBPS  la tasa de bits del sonido en kbit/s (por ejemplo 192)
  --max-size PÍXELES  el lado más largo de una imagen, un vídeo o un GIF; nunca se amplía
  --all-tracks  conservar cada pista de audio y de subtítulos que admita el tipo de salida (por defecto: una de cada)
  --keep-metadata  una foto conserva sus datos (EXIF: fecha, cámara, copyright, ubicación), enderezada
  --keep-metadata=no-location  lo mismo sin la ubicación (GPS)</translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation>vellumin: --quality admite uno de: %1</translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation>pistas de audio: %1 de entrada, %2 conservadas; pistas de subtítulos: %3 de entrada, %4 conservadas; añada --all-tracks para conservarlas todas</translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation>vellumin: no se puede crear la carpeta %1</translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation>vellumin: carpeta %1 creada</translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation>vellumin: --output-dir y --beside indican dónde van los resultados; use solo una</translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation>vellumin: %1 no es una carpeta</translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation>vellumin: el formato de salida «%1» estará disponible desde el próximo inicio, con el catálogo que ha descargado este; vuelva a ejecutar la orden</translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation>vellumin: formato de salida desconocido «%1»; formatos válidos: %2</translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation>vellumin: el nombre «%1» no contiene ningún carácter válido para un nombre de archivo</translation>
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
        <translation>%1: falló: %2</translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation>vellumin: %1: cancelado</translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation>ningún servidor de conversión responde en %1</translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation>inicie un servidor de conversión con `vellumin-server` (vea vellumin-server --help) o apunte server/baseUrl a uno</translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation>el archivo está dañado o incompleto: %1</translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation>Previsualizar archivo</translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation>Compartir archivo convertido</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>está vacío</translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation>falta el motor multimedia</translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation>no se abre como %1</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>no tiene sonido</translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation>no tiene imagen</translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation>no contiene ni sonido ni imagen</translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation>se detiene antes del final (%1 s de %2 s)</translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation>es más corto que el original (%1 s de %2 s)</translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation>es más largo que el original (%1 s en lugar de %2 s)</translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation>su final no se reproduce</translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation>falta el motor de imágenes</translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation>no se decodifica como %1</translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation>mide %1 × %2 píxeles en lugar de %3 × %4</translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation>no se abre como PDF</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>no tiene páginas</translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation>tiene %1 páginas de %2</translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation>su archivo comprimido está dañado</translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation>no contiene páginas</translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation>la página %1 no se decodifica como %2</translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation>contiene %1 páginas de %2</translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation>no es un archivo ZIP de páginas</translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation>no es un archivo %1</translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation>El archivo convertido no superó la comprobación: %1</translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation>%1 (en este dispositivo: %2)</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>No convertidos</translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation>Ver los resultados</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>Progreso general</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>En el servidor</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation>Si cierra ahora, se detendrá la conversión de los archivos pendientes.</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>Detener la conversión</translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation>Ningún formato de salida sirve para todos estos archivos. Conviértalos en grupos más pequeños.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n con error</numerusform>
            <numerusform>%n con errores</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n archivo omitido: supera el límite de %1.</numerusform>
            <numerusform>%n archivos omitidos: cada uno supera el límite de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n archivo</numerusform>
            <numerusform>%n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>Convertir %n archivo</numerusform>
            <numerusform>Convertir %n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>%n de estos archivos ya es .%1. ¿Seguro que quiere hacerlo?</numerusform>
            <numerusform>%n de estos archivos ya son .%1. ¿Seguro que quiere hacerlo?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation>Compartir los resultados</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>subiendo</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>convirtiendo</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>descargando</translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation>convirtiendo en este dispositivo</translation>
    </message>
    <message>
        <source>working</source>
        <translation>en curso</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>no existe el archivo</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>es una carpeta, no un archivo</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation>esto es un %1, no lo que dice la extensión .%2</translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation>no es una dirección web válida</translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation>esperando al servidor</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation>el disco que contiene %1 está lleno: %2</translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation>una dirección web no tiene carpeta donde dejar el resultado; está en %1</translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation>no se puede escribir en %1; el resultado está en %2</translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation>la página %1 mide %2 × %3 píxeles en lugar de %4 × %5</translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation>no contiene texto aunque el documento sí lo tiene</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>La conversión falló.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>La conversión se canceló.</translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation>Los archivos de esta conversión se han eliminado.</translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation>No se pudo obtener el archivo desde su dirección.</translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation>Este servidor no puede obtener archivos desde la dirección de este archivo.</translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation>El archivo supera el tamaño que acepta este servidor.</translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation>Este servidor no conoce este tipo de archivo.</translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation>La conversión tardó demasiado y se detuvo.</translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation>No es posible convertir archivos %1 a %2.</translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation>No se pudo convertir el documento.</translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation>No se pudo guardar el archivo convertido.</translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation>La conversión falló tras %1 intentos: el archivo detuvo el conversor cada vez.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation>El conversor se detuvo con este archivo: necesitaba más de sus %1 MiB de memoria.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation>El conversor se detuvo con este archivo: usó más de sus %1 segundos de tiempo de procesador.</translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation>El conversor se detuvo con este archivo: señal %1.</translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation>El conversor se detuvo con este archivo sin un resultado.</translation>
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
Cada orden muestra su ayuda con --help.</translation>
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
        <translation>uso: vellumin convert [opciones] [--] INPUT...
Convierte cada INPUT (un archivo o una dirección http(s)) y muestra la ruta de cada resultado, en el
orden de las entradas. Los resultados van a %1
salvo que --output-dir o --beside indiquen otra cosa; nunca se reemplaza ningún archivo: un nombre ya
ocupado recibe un número.

  --to TYPE     el formato de salida (obligatorio); uno de: %2
  --name BASE   el nombre del resultado, sin extensión
  --output-dir DIR  guardar los resultados en DIR
  --beside      guardar cada resultado en la carpeta de su entrada
  --jobs N      conversiones simultáneas en este dispositivo (por defecto: %3, el número de núcleos)
  --server-jobs N  conversiones simultáneas en el servidor, además de esas (por defecto: 4)
  --yes, -y     convertir sin preguntar cuando un cambio de formato requiera confirmación
  --quiet       sin líneas de progreso en la salida de error estándar
  --on-server   convertir en el servidor de conversión incluso lo que podría hacer este dispositivo
  --json        mostrar un objeto JSON por entrada en lugar de la ruta del resultado: input, output,
                status (converted, failed o cancelled), reason y seconds
  --from-menu   como lo ejecuta «Convert to» de un gestor de archivos: progreso en notificaciones del
                escritorio, resultados junto a los originales (o en la carpeta Output si
                menus/results vale output en vellumin.conf)
  --no-verify   dar los resultados por creados, sin abrirlos ni comprobarlos antes
  --            termina las opciones: lo que sigue son nombres de archivo

Ejemplo: vellumin convert interview.wav --to mp3</translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation>uso: vellumin types [--json]
Muestra los formatos de salida, uno por línea: el formato y su nombre.
Con --json, muestra la tabla de tipos de los motores y los pares que convierten, para herramientas.</translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation>uso: vellumin history
Muestra una línea por cada conversión terminada, de la más reciente a la más antigua.</translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation>Convertir a</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Convertir a %1</translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation>Convierte los archivos seleccionados a %1 con Vellumin</translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation>Abrir en Vellumin</translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation>Pasa los archivos seleccionados a Vellumin</translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation>%1; el servidor de conversión tampoco la convirtió</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>elegido</translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation>%1 está lleno; el resultado está en %2</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajustar a la ventana</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamaño real</translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation>Abrir con…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Guardar como…</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Enviar por correo</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation>Guardar en una carpeta</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation>Paso %1</translation>
    </message>
</context>
</TS>
