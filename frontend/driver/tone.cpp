// The driver's entry points of tone adjustment.
#include <zoepcm/driver.h>

TnlContext* zotnlInitialize(const char* model, uint16_t display, int16_t colorA, int16_t colorB,
                            int16_t lightness, int16_t contrast, uint16_t pdl) {
    const TnlParams params = {};
    TnlContext* context = TNL_startExt(&params, model, pdl);
    const bool loaded = display ? TNL_SetDefaultForDisplay(context) : TNL_SetDefaultForPrinter(context);
    if (loaded && TNL_SetColor(context, colorA, colorB) && TNL_SetLC(context, lightness, contrast)) {
        return context;
    }
    TNL_endExt(context);
    return nullptr;
}

uint32_t zotnlConvertRGBLine(TnlContext* context, const uint8_t* source, uint8_t* destination,
                             int32_t count) {
    return TNL_1Line_RGB_S2D(context, source, destination, count);
}

uint32_t zotnlConvertGrayLine(TnlContext* context, const uint8_t* source, uint8_t* destination,
                              int32_t count) {
    return TNL_1Line_GRAY_S2D(context, source, destination, count);
}

uint32_t zotnlConvertDIBPlane(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t width,
                              int32_t height) {
    return TNL_1Plane_S2D_DIB(context, source, destination, width, height, TNL_ORDER_RGB);
}

uint32_t zotnlTerminate(TnlContext* context) {
    return TNL_endExt(context);
}
