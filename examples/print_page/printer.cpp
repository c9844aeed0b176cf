/*
 * Turns a page into four planes of dots, one line at a time. Four contexts, for tone, colour
 * matching, ink conversion and halftoning, are started once and serve all the lines. Each line
 * passes through them in that order: the page's pixels go into an RGB buffer, are matched there in
 * place, become four inks a pixel and are then halftoned plane by plane. A stage that reports
 * failure ends the job with an exception.
 */
#include "printer.h"

#include <zoepcm/driver.h>

#include <memory>
#include <stdexcept>

namespace {

// The two choose the printer's info module. There is none for these, so the built-in settings apply.
constexpr char kModel[] = "Example printer";
constexpr uint16_t kPdl = 0;

constexpr uint16_t kResolution = 600;
constexpr uint32_t kObjectClass = 0;

void require(bool success, const char* what) {
    if (!success) throw std::runtime_error(std::string(what) + " failed");
}

// Pairs a context with the function that ends it. If a later stage fails to start, the exception
// ends those already running.
template <typename Context, typename Terminate>
auto started(Context* context, Terminate terminate) {
    require(context, "starting the job");
    return std::unique_ptr<Context, Terminate>(context, terminate);
}

}  // namespace

Dots print(const Picture& page, const Method& method, const std::string& dataDirectory) {
    const char* data = dataDirectory.c_str();
    const auto width = static_cast<int32_t>(page.width);

    // Once for each job. Colour balance, lightness and contrast stay neutral.
    const CmObjSelector matched = {
        .kind = CM_KIND_ENGINE, .method = 0, .gammaIndex = 0, .reserved = 0, .sourceProfile = 0};
    const auto tone = started(zotnlInitialize(kModel, 0, 0, 0, 0, 0, kPdl), zotnlTerminate);
    const auto matching = started(zocmsInitialize(kModel, CM_OUTPUT_COLOR, kResolution, &matched, &matched,
                                                  &matched, nullptr, kPdl, data),
                                  zocmsTerminate);
    const auto inking = started(zoctInitialize(kModel, 1, 0, 0, 2, nullptr, 0, kPdl, data), zoctTerminate);
    // The method's flags and its `bits` must agree, since the planes written by this stage are
    // sized from `bits`.
    const auto halftoning = started(
        zohtInitialize(kModel, HT_PLANES_COLOR, 0, 0, HT_600_DPI | method.flags, 0, width, kPdl, data),
        zohtTerminate);

    Dots dots{page.width, page.height, method.bits};
    // Each row starts on a whole byte: 801 dots of 2 bits are 1602 bits and take 201 bytes.
    for (auto& plane : dots.planes) plane.resize(dots.rowBytes() * page.height);
    std::vector<uint8_t> rgb(3 * page.width);
    std::vector<uint8_t> inks(4 * page.width);

    // Once for each line. A real driver would send the four planes to the printer and keep nothing.
    for (uint32_t y = 0; y < page.height; ++y) {
        require(zotnlConvertRGBLine(tone.get(), page.at(0, y), rgb.data(), width), "tone");
        require(zocmsMatchLine(matching.get(), rgb.data(), rgb.data(), width, kObjectClass, CM_FORMAT_RGB),
                "colour matching");
        require(zoctConvertLine(inking.get(), rgb.data(), inks.data(), width, CT_SET_NORMAL, kObjectClass,
                                CT_FORMAT_RGB),
                "ink conversion");
        // One line of inks serves all four planes, and the same number picks the ink and the plane
        // that stores it.
        for (uint32_t plane = 0; plane < dots.planes.size(); ++plane) {
            zohtConvertLine(halftoning.get(), inks.data(), &dots.planes[plane][y * dots.rowBytes()], plane,
                            static_cast<int32_t>(y), kObjectClass);
        }
    }
    return dots;
}
