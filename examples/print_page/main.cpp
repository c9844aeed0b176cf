// Prints a picture on an imaginary printer and shows the dots. The driver's work is all in printer.cpp.
#include <zoepcm/halftone.h>

#include <clocale>
#include <iomanip>
#include <iostream>
#include <optional>
#include <span>

#include "printer.h"
#include "profiles.h"

namespace {

// The first is the default.
constexpr Method kMethods[] = {{"noise", "noise-table diffusion", HT_NOISE_DIFFUSION, 1},
                               {"dither", "ordered dither, 1 bit a dot", 0, 1},
                               {"dither2", "ordered dither, 2 bits", HT_2_BIT, 2},
                               {"dither4", "ordered dither, 4 bits", HT_4_BIT, 4},
                               {"diffusion", "error diffusion", HT_ERROR_DIFFUSION, 1}};

// An absorption of 1 takes away all of that light where the ink is solid, and 0 lets it pass.
struct Ink {
    const char* name;
    uint32_t plane;
    double absorbs[3];  // of red, green and blue
};

// The plane numbers follow the order of Dots::planes, which is K, Y, M, C. The name also becomes
// the file name of the ink's own picture.
constexpr Ink kInks[] = {
    {"black", 0, {1, 1, 1}}, {"yellow", 1, {0, 0, 1}}, {"magenta", 2, {0, 1, 0}}, {"cyan", 3, {1, 0, 0}}};

// Without `data` the profiles are made under the output directory, and without `picture` the test
// page is printed.
struct Options {
    bool help = false;
    const Method* method = kMethods;
    std::filesystem::path output = "printed";
    std::optional<std::filesystem::path> data;
    std::optional<std::filesystem::path> picture;
};

void printHelp() {
    std::cout << "Usage: print_page [--method NAME] [--data DIRECTORY] [--output DIRECTORY] [PICTURE.png]\n\n"
                 "Sends a picture, or a test page, through tone, colour matching, ink conversion and\n"
                 "halftoning, and writes preview.png with a picture of each ink's dots beside it.\n\n"
                 "  --output  where the pictures go (default: printed)\n"
                 "  --data    holds the profiles QRVSRGBA.ICC and ZVL110A.icc (default: make two)\n"
                 "  --method  the halftoning method (default: noise)\n";
    for (const Method& method : kMethods) {
        std::cout << "              " << std::left << std::setw(11) << method.name << method.description
                  << '\n';
    }
}

// The pointer leads into kMethods, which lives as long as the program, so Options can keep it.
const Method* methodNamed(const std::string& name) {
    for (const Method& method : kMethods) {
        if (name == method.name) return &method;
    }
    throw std::runtime_error("there is no method " + name + "; see --help");
}

// Starts at 1 to pass over the program's name. A help option does not end the loop, so a bad
// argument after it is still reported.
Options parse(std::span<char*> arguments) {
    Options options;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string word = arguments[i];
        // Moves the loop's own index on, so that the value is not read again as an argument.
        // Whatever follows is taken, even a word that starts with a dash.
        const auto value = [&] {
            if (++i == arguments.size()) throw std::runtime_error(word + " needs a value");
            return arguments[i];
        };
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--method") {
            options.method = methodNamed(value());
        } else if (word == "--output") {
            options.output = value();
        } else if (word == "--data") {
            options.data = value();
        } else if (word.starts_with('-') || options.picture) {
            // Reached by an unknown option and also by a second picture, as only one can be
            // printed.
            throw std::runtime_error("unexpected argument " + word + "; see --help");
        } else {
            options.picture = word;
        }
    }
    return options;
}

// Ideal inks on white paper.
Picture preview(const Dots& dots, std::span<const Ink> inks) {
    // A new picture is filled with 255, which is the white paper that the inks then darken.
    Picture paper(dots.width, dots.height);
    // The value of a full dot: 1, 3 or 15 for 1, 2 or 4 bits.
    const uint32_t solid = (1U << dots.bits) - 1;
    for (const Ink& ink : inks) {
        for (uint32_t y = 0; y < dots.height; ++y) {
            const uint8_t* row = &dots.planes[ink.plane][y * dots.rowBytes()];
            for (uint32_t x = 0, bit = 0; x < dots.width; ++x, bit += dots.bits) {
                // The leftmost dot is in the highest bits. With 2 bits, x = 5 starts at bit 10:
                // byte 1, shifted right by 8 - 2 - 2 = 4. A dot must not straddle two bytes, so
                // `bits` has to divide 8.
                const double coverage = 1.0 * (row[bit / 8] >> (8 - dots.bits - bit % 8) & solid) / solid;
                uint8_t* light = paper.at(x, y);
                // Each ink scales the light that the earlier ones left: solid yellow and then
                // solid cyan turn 255, 255, 255 into 0, 255, 0.
                for (int c = 0; c < 3; ++c)
                    light[c] = static_cast<uint8_t>(light[c] * (1 - coverage * ink.absorbs[c]));
            }
        }
    }
    return paper;
}

// The profiles are checked before anything is printed, because unusable ones would not stop the
// printing but only leave the colours unmatched.
void run(const Options& options) {
    const Picture page = options.picture ? readPng(*options.picture) : drawTestPage();
    const std::filesystem::path data = options.data.value_or(options.output / "profiles");
    // Profiles are written only into the example's own directory; one given by --data is just
    // read.
    if (!options.data) writeProfiles(data);
    checkProfiles(data);

    const Dots dots = print(page, *options.method, data);

    // With --data nothing has created this directory yet; otherwise making the profiles below it
    // already did.
    std::filesystem::create_directories(options.output);
    // A span of one ink shows that plane alone, in the ink's own colour.
    for (const Ink& ink : kInks)
        writePng(preview(dots, {&ink, 1}), options.output / (std::string(ink.name) + ".png"));
    writePng(preview(dots, kInks), options.output / "preview.png");
    std::cout << "Printed " << page.width << " x " << page.height << " pixels by "
              << options.method->description << ".\n"
              << "The picture is " << absolute(options.output / "preview.png").string()
              << ", with the four inks beside it.\n";
}

}  // namespace

// The handler belongs to the whole function, so errors in the arguments, the profiles and the
// files all end in one message and exit status 1.
int main(int argc, char** argv) try {
    // Colour matching converts the data directory's name by the locale.
    std::setlocale(LC_CTYPE, "");
    const Options options = parse({argv, static_cast<size_t>(argc)});
    options.help ? printHelp() : run(options);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "print_page: " << error.what() << '\n';
    return 1;
}
