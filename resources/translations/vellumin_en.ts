<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Localizable_Rezuvaz</name>
    <message>
        <source>A conversion is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening another file stops it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellumin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is a temporary problem with the app that we are working to fix right away. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save downloaded file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to copy downloaded file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload failed with error: Empty result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted file not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to copy converted file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are using an outdated version of this app. Please update the app to convert files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, file size exceeded file limit %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your input file appears to already be .%@ . Are you sure you want to do this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VOB input files are prohibited as they may be copyrighted files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encode failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed, file content not supported by local conversion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How can we help you?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help &amp; FAQs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help &amp; Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files are uploaded over an encrypted connection, and immediately deleted from the server after conversion. No identifiable records are kept of the conversion. Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your file has been converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View unzipped file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert Another</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enjoying Vellumin?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap the button to rate it on the store. It only takes a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate Vellumin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting your file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error converting your file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error converting file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unconvertable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This conversion is not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ to %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitting now stops it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your file will be ready shortly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is being converted locally on your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This type of conversion is either impossible or not yet supported by the app. Please try a different input file or output type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We do not support %@ conversions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We do not support %@ to %@ conversions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %@ to %@ conversion failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Info about %@ files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion Done!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this folder and all files inside?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This media is protected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy from app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File from URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iTunes Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mac or PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Files App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Converted Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAQs and Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the location of the input file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open From Another App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open From Url</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open From a Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose file output format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New file name..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete all existing input and output files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All existing input and output files deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page cannot be shown: the page viewer is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Converting %n file</numerusform>
            <numerusform>Converting %n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n file converted</numerusform>
            <numerusform>%n files converted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files converted</source>
        <translation>
            <numerusform>%1 of %n file converted</numerusform>
            <numerusform>%1 of %n files converted</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: %1 takes a number of at least 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs
                kept as they are), named after --name or the first picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: --combine makes one PDF of pictures; give --to pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: %1: not a picture; --combine takes pictures only</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: --quality takes one of: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: the folder %1 cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: made the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: --output-dir and --beside each say where results go; give one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: %1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: output type &apos;%1&apos; is offered from the next start on, with the catalog this start has fetched; run the command again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: unknown output type &apos;%1&apos;; valid types: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: the name &apos;%1&apos; has no characters left that a file name may use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 converted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellumin: %1: cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no conversion server answers at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is damaged or incomplete: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share converted file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media engine is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it does not open as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds neither sound nor picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it stops before its end (%1 s of %2 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is shorter than the original (%1 s of %2 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is longer than the original (%1 s of %2 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its end does not play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture engine is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it does not decode as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1 × %2 pixels, not %3 × %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it does not open as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has %1 pages of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its archive is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>page %1 does not decode as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds %1 pages of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a ZIP archive of pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converted file did not pass its check: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (on this device: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse the results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing now stops the files not yet converted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output type fits all of these files. Convert them in smaller groups.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n failed</numerusform>
            <numerusform>%n failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files left out: each is larger than the limit of %1.</source>
        <translation>
            <numerusform>%n file left out: it is larger than the limit of %1.</numerusform>
            <numerusform>%n files left out: each is larger than the limit of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n Files</source>
        <translation>
            <numerusform>Convert %n File</numerusform>
            <numerusform>Convert %n Files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of these files already are .%1. Are you sure you want to do this?</source>
        <translation>
            <numerusform>%n of these files already is .%1. Are you sure you want to do this?</numerusform>
            <numerusform>%n of these files already are .%1. Are you sure you want to do this?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share the results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uploading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>converting on this device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>working</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this is a %1, not what the extension .%2 says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a valid web address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk holding %1 is full: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a web address has no folder to put the result beside; it is in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written to; the result is in %2</source>
        <translation></translation>
    </message>
    <message>
        <source>page %1 is %2 × %3 pixels, not %4 × %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no text although the document does</source>
        <translation></translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The files of this conversion have been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be fetched from its address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file&apos;s address is not one this server may fetch from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is larger than this server accepts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file type is not one this server knows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion took too long and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting %1 files to %2 is not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document could not be converted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converted file could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion failed after %1 claims: the file ended the converter each time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converter stopped on this file: it needed more than its %1 MiB of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converter stopped on this file: it used more than its %1 seconds of processor time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converter stopped on this file: signal %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converter stopped on this file without a result.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]
                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]
                        [--] INPUT...
       vellumin types
       vellumin history
       vellumin --version
Each command answers --help.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: vellumin types [--json]
Lists the output types, one per line: the type and its name.
With --json, prints the engines&apos; table of types and the pairs they convert, for tools.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: vellumin history
Prints one line per finished conversion, newest first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts the selected files to %1 with Vellumin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Vellumin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hands the selected files to Vellumin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the conversion server did not convert it either</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is full; the result is in %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>platform::ui::PreviewWindow</name>
    <message>
        <source>Zoom to Fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>platform::ui::ShareMenu</name>
    <message>
        <source>Open With…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save To Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgress</name>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vellumin::ConvertingProgressSlider</name>
    <message>
        <source>Step %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
