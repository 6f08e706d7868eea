#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <span>

namespace platform {

// Every file type the engines know, what each engine does with it, and how a result of it is read back.
// The providers, the media engine's guarded open, the result check and `vellumin types --json` (from
// which the catalog template and the file managers' menus are written) all read this one table.
class TypeTable {
public:
    enum class Family { audio, video, animation, picture, document };

    // What an engine does with a type; a row holds several.
    enum Use : unsigned {
        mediaInput = 1u << 0,     // the media engine reads it
        mediaOutput = 1u << 1,    // the media engine writes it
        pictureInput = 1u << 2,   // the picture engine reads it
        pictureOutput = 1u << 3,  // the picture engine writes it
        pdfInput = 1u << 4,       // the PDF engine makes a PDF of it
        pageOutput = 1u << 5,     // the PDF engine writes a PDF's pages as it
        officeInput = 1u << 6,    // the office engine makes a PDF of it
        wordProcessing = 1u << 7, // the office engine converts it among the other word-processing types
        spreadsheet = 1u << 8,    // the office engine reads it as a sheet (its text is checked as CSV)
    };

    enum class Engine { none, media, picture, pdf, office };

    struct Row {
        const char* type;
        // Its name in the output catalog; nullptr: an engine may write it, but it is not offered.
        const char* name;
        Family family;
        // The demuxers a file of this type is read with, input or result ("mpeg,mpegvideo"); nullptr:
        // the media engine never reads it.
        const char* demuxers;
        unsigned uses;
    };

    static std::span<const Row> rows();
    // The row of a type ("mp3", any case), or nullptr.
    static const Row* find(const QString& type);
    static bool has(const QString& type, Use use);
    // The engines that convert a file of type input to type output, judged by the types alone, in the
    // order they are tried.
    static QList<Engine> enginesFor(const QString& input, const QString& output);
    static bool takes(Engine engine, const QString& input, const QString& output);
    // The types of the rows that hold any of uses, in the table's order.
    static QStringList typesWith(unsigned uses);
    static QString engineName(Engine engine);
    // The whole table for the tools: each type with its name, family, demuxers and MIME types, and
    // every pair of types some engine converts, with the engines.
    static QJsonObject json();
};

} // namespace platform
