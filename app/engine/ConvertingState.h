#pragma once

namespace vellumin {

// The phases of a conversion as the convert screen shows them; the conversion manager reports four.
enum class ConvertingState { uploading, convert, download, error, unconvertable, localConverting, errorLocalConverting };

} // namespace vellumin
