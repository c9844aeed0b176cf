// A job of tone adjustment.
#include <zoepcm/driver.h>

#include "tests/fuzz/frontend.h"

namespace zoepcm::test {
namespace {

int16_t chooseStep(Choices& choose) {
    // The result is cut to sixteen bits. An extreme word loses its upper half, while a negative
    // step keeps its value even if the two arms meet in an unsigned type.
    return choose.oneIn(16) ? choose.extremeWord() : choose.between(-TNL_MAX_STEP, TNL_MAX_STEP);
}

void adjust(Choices& choose, TnlContext* context) {
    const int32_t width = chooseWidth(choose);
    const uint32_t order = choose.mostlyBelow(3);
    const int32_t height = choose.below(4);
    const size_t lineSize = width * (order == TNL_ORDER_BGRX ? 4 : 3);

    Bytes line = choose.noise(lineSize), gray = choose.noise(width);
    // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 16, so 3 rows take 48.
    // A height of 0 gives an empty bitmap.
    Bytes bitmap = choose.noise(height * ((lineSize + 3) / 4 * 4));
    // The source is a temporary copy that lives until the call ends, so line can take the result.
    // The gray call below works in place instead.
    observe(TNL_1Line_S2D(context, Bytes(line).data(), line.data(), width, order));
    observe(zotnlConvertGrayLine(context, gray.data(), gray.data(), width));
    observe(TNL_1Plane_S2S_DIB(context, bitmap.data(), width, height, order));
    observe(TNL_1color(context, choose.word(), order));
    for (const Bytes& result : {line, gray, bitmap}) observe(result);
}

}  // namespace

void runToneJob(Choices& choose) {
    const Printer printer = choosePrinter(choose);
    // Braces draw the steps from left to right, whereas the order of function arguments is
    // unspecified and could change what an input means.
    const int16_t steps[] = {chooseStep(choose), chooseStep(choose), chooseStep(choose), chooseStep(choose)};
    TnlContext* context =
        zotnlInitialize(printer.model, choose.below(3), steps[0], steps[1], steps[2], steps[3], printer.pdl);
    adjust(choose, context);
    const int32_t later[] = {chooseStep(choose), chooseStep(choose)};
    observe(TNL_Load_Table(context, choose.mostlyBelow(3)));
    observe(choose.among({TNL_SetColor, TNL_SetLC})(context, later[0], later[1]));
    // The second round shows what the loaded table and the later steps changed in the same
    // context.
    adjust(choose, context);
    observe(zotnlTerminate(context));
}

}  // namespace zoepcm::test
