// An object class of a context: what the driver's record says about it, and the state that it is in.
#pragma once

#include <zoepcm/lowlevel/cms_conversions.h>

#include <span>

#include "frontend/common/object_class.h"

namespace zoepcm::cms {

// The engine version that colour modules, and drivers with the second record layout, were written for.
inline constexpr uint32_t kLaterClientVersion = 0x03010000;

// A CmObjParam of either layout.
struct ObjectChoices {
    uint8_t kind, method, gammaIndex;
    std::span<const char> sourceName;  // the whole field
};

ObjectChoices choicesOf(const CmObjParam& record, uint16_t layout);

// Turns CM_KIND_MODULE into CM_KIND_ENGINE.
void leaveModuleKindsToEngine(CmDevMode& devMode);

constexpr uint8_t validGammaIndex(uint8_t index) {
    return index < std::size(Gamm) ? index : 0;
}

// What the mode selector asks of a class: a CM_PASS_ value.
uint16_t passOf(const CmState& state, uint32_t objectClass);

// Whether `as.match` is in use, and not `as.curve`.
constexpr bool isMatched(const CmObject& object) {
    return object.kind != CM_KIND_CURVE;
}

constexpr bool needsXform(const CmObject& object) {
    return isMatched(object) && !object.passes;
}

inline const uint8_t* identityCurve() {
    return Gamm[0];
}

// Makes the object a curve object that owns nothing but its profile copies.
void useCurve(CmObject& object, const uint8_t* table);

}  // namespace zoepcm::cms
