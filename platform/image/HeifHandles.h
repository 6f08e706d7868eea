/*
 * Gives libheif's contexts, image handles and decoded images owning pointer types, each with the
 * library's matching release function, so that an early return frees what was acquired.
 */
#pragma once

#include <libheif/heif.h>

#include <memory>

namespace platform {

struct HeifContextFreer {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleReleaser {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifImageReleaser {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

using HeifContext = std::unique_ptr<heif_context, HeifContextFreer>;
using HeifImageHandle = std::unique_ptr<heif_image_handle, HeifHandleReleaser>;
using HeifImage = std::unique_ptr<heif_image, HeifImageReleaser>;

} // namespace platform
