#!/usr/bin/env python3
"""Writes resources/remote-config.json: the output catalog this installation can produce and the
pairs of types that no engine can convert (so the validator refuses them before any upload).

Run it again after an engine learns a type: python3 tools/remote-config-template.py
With --check it writes nothing and fails when the file is not what it would write. Either way it fails
when the media engine's demuxer table (platform/ffmpeg/GuardedInput.cpp) misses a type the engine takes.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def cxx_block(path, declaration):
    """The text between the braces of a C++ initialiser."""
    text = (ROOT / path).read_text()
    found = re.search(declaration + r"\s*=\s*\{(.*?)\};", text, re.S)
    if not found:
        sys.exit(f"{declaration} not found in {path}")
    return found.group(1)


def cxx_list(path, name):
    """The strings of a QStringList initialised in a C++ source: the engines' own type lists."""
    return set(re.findall(r'QStringLiteral\("([^"]+)"\)', cxx_block(path, name)))


def cxx_table_keys(path, name):
    """The first strings of a C++ table of string pairs: the types a table is kept for."""
    return set(re.findall(r'\{"([^"]+)",\s*"[^"]+"\}', cxx_block(path, name + r"\[\]")))


AUDIO = [("mp3", "MP3 Audio"), ("m4a", "M4A Audio"), ("aac", "AAC Audio"), ("flac", "FLAC Audio"),
         ("oga", "OGA Audio"), ("ogg", "OGG Audio"), ("wav", "Windows Audio"), ("wma", "Windows Media"),
         ("aiff", "Audio Interchange"), ("ac3", "Dolby Digital Audio")]
VIDEO = [("mp4", "MP4 Video"), ("mov", "QuickTime Movie"), ("mkv", "Matroska Video"), ("webm", "WebM Video"),
         ("avi", "AVI Video"), ("wmv", "Windows Media Video"), ("flv", "Flash Video"), ("mpg", "MPEG Video"),
         ("ts", "MPEG Transport Stream"), ("vob", "DVD Video"), ("ogv", "Ogg Video"), ("gif", "Animated GIF")]
IMAGE = [("png", "PNG Image"), ("jpg", "JPEG Image")]
DOCUMENT = [("pdf", "PDF Document"), ("docx", "Word Document"), ("odt", "OpenDocument Text"),
            ("rtf", "Rich Text"), ("txt", "Plain Text")]

# What the engines take, as the providers and the server decide it.
FFMPEG = cxx_list("app/engine/FFmpegConversionProvider.cpp", "kSupportedFileTypes")
AUDIO_ONLY = {"mp3", "aac", "flac", "m4a", "ogg", "wav", "wma", "aiff", "oga", "ac3"}
IMAGES = {"png", "jpg", "jpeg", "heic", "heif", "webp", "bmp", "tiff", "tif", "ico", "gif"}
PDF_FROM = {"html", "doc", "jpeg", "jpg", "png", "heic"}
# The demuxers the media engine opens its inputs with, one row for each type it takes.
DEMUXED = cxx_table_keys("platform/ffmpeg/GuardedInput.cpp", "kDemuxersByType")
OFFICE = cxx_list("platform/office/OfficeConverter.cpp", "kOfficeInputs")
WORD = cxx_list("platform/office/OfficeConverter.cpp", "kWordProcessing")


def can_convert(source, target):
    if target in dict(AUDIO + VIDEO):
        # Sound alone makes no animation.
        return source in FFMPEG and source != "gif" and not (target == "gif" and source in AUDIO_ONLY)
    if target in ("png", "jpg"):
        return source in IMAGES or source == "pdf"
    if target == "pdf":
        return source in PDF_FROM or source in OFFICE
    if target in ("docx", "odt", "rtf", "txt"):
        return source in WORD and source != target
    return False


def main():
    if DEMUXED != FFMPEG:
        sys.exit("platform/ffmpeg/GuardedInput.cpp: kDemuxersByType does not follow the engine's types: "
                 f"missing {sorted(FFMPEG - DEMUXED)}, not taken {sorted(DEMUXED - FFMPEG)}")
    inputs = [entry["type"] for entry in json.loads((ROOT / "resources/InputType.json").read_text())]
    outputs = AUDIO + VIDEO + IMAGE + DOCUMENT
    refused = []
    for source in inputs:
        blocked = [target for target, _ in outputs if not can_convert(source, target)]
        if len(blocked) == len(outputs):
            refused.append({"input": source, "output": "all"})
        else:
            refused.extend({"input": source, "output": target} for target in blocked)
    entries = {
        "output_types": json.dumps([{"type": t, "name": n} for t, n in outputs], separators=(",", ":")),
        "unconvertable_types": json.dumps(refused, separators=(",", ":")),
    }
    text = json.dumps({"entries": entries}, indent=1) + "\n"
    target = ROOT / "resources/remote-config.json"
    if "--check" in sys.argv[1:]:
        if target.read_text() != text:
            sys.exit(f"{target} is not what the engines' type lists give: run python3 tools/remote-config-template.py")
        print(f"{target.name} is current: {len(outputs)} output types, {len(refused)} refused pairs")
        return
    target.write_text(text)
    print(f"{len(outputs)} output types, {len(refused)} refused pairs")


if __name__ == "__main__":
    main()
