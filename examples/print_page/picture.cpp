/*
 * Reads and writes PNG files through libpng's simplified interface, turning its failures into
 * exceptions that name the file. Reading takes the header first, so the size is checked before
 * memory is set aside for the pixels.
 */
#include "picture.h"

#include <png.h>

#include <memory>
#include <stdexcept>

namespace {

// Twice an A4 page at 600 dpi.
constexpr uint64_t kMaxPixels = 70'000'000;

[[noreturn]] void fail(const char* action, const std::filesystem::path& file, const char* reason) {
    throw std::runtime_error(std::string("cannot ") + action + " " + file.string() + ": " + reason);
}

}  // namespace

Picture readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on every way out, including the throws below.
    const std::unique_ptr<png_image, void (*)(png_image*)> release(&image, png_image_free);
    if (!png_image_begin_read_from_file(&image, file.c_str())) fail("read", file, image.message);
    // Widened first, because 65536 x 65536 would come to 0 in 32 bits.
    if (uint64_t{image.width} * image.height > kMaxPixels) fail("read", file, "the picture is too large");

    Picture picture(image.width, image.height);
    image.format = PNG_FORMAT_RGB;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Without a background colour libpng blends transparent parts onto what the buffer holds, here
    // the white that Picture starts with.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
        fail("read", file, image.message);
    return picture;
}

void writePng(const Picture& picture, const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
        fail("write", file, image.message);
    }
}
