// Writes sampled tables as a device-link profile. Any ICC reader finds the grid in its A2B0 tag; this engine
// also finds the centres of the cells in its private tags, and interpolates by pyramids.
#include <zoepcm/lowlevel/sampling.h>
#include <zoepcm/private_tags.h>

#include <limits>

#include "engine/core/checked_size.h"
#include "engine/transform_builder/link/tag_writer.h"
#include "profile/layout.h"
#include "profile/record.h"

namespace zoepcm {
namespace {

// Assembles a device-link profile in memory from tables that were sampled beforehand, then
// validates and saves it. saveLink drives the work: it creates a template profile, sets the output
// space, and adds the A2B0 grid, the private information, the optional cell centres and the
// description of the source profiles. A Link carries the borrowed tables through these steps, and
// its sample type decides between the 8-bit and the 16-bit layout. The private parts refer to each
// other by the two ids below, which must agree wherever they are used.
constexpr uint32_t kLinkFormatVersion = 0x01070000;
constexpr uint32_t kWriterVersion = 0x01000000;
constexpr char kWriterText[] = "ZRVK&MXS";
constexpr uint32_t kSequenceId = 0x33;
constexpr uint32_t kCenterTableId = 1;

constexpr uint16_t kCurveEntries = 256;
using layout::kFixedOne;

// Written to the tag as one piece of memory, so the order and width of the fields are the file's
// layout. The assertion below catches a change in size: 4 + 4 + 4 + 36 = 48 bytes.
struct LutHead {
    ICSignature type;
    uint32_t reserved;
    uint8_t inputs;
    uint8_t outputs;
    uint8_t points;
    uint8_t padding;
    int32_t matrix[9];
};
static_assert(sizeof(LutHead) == layout::lut::kAfterMatrix);

uint8_t channelsOf(ICSignature space) {
    const uint16_t channels = computNumComps(space);
    // A space whose channel count is unknown is treated as having three.
    return channels == MOX_UNKNOWN_CHANNELS ? 3 : static_cast<uint8_t>(channels);
}

// Points to the caller's tables without owning them, so they must outlive the save. A null centers
// means a link with the grid alone.
template <typename Sample>
struct Link {
    static constexpr bool kWords = sizeof(Sample) > 1;

    const Sample* grid;
    const Sample* centers;
    uint32_t points;
    ICSignature inSpace;
    ICSignature outSpace;
    XformFlags flags;

    uint8_t inputs() const { return channelsOf(inSpace); }
    uint8_t outputs() const { return channelsOf(outSpace); }
    // Gives bytes, not samples. Three inputs, three outputs and 17 points in 16 bits make 4913 x 3
    // x 2 = 29478; the centres use an axis length of 16 and make 24576.
    uint64_t tableSize(uint32_t axisLength) const {
        return checkedProduct(checkedPower(axisLength, inputs()), outputs() * sizeof(Sample));
    }
};

template <typename Sample>
void putStraightCurves(TagWriter& tag, unsigned channels) {
    // Spreads 256 entries over the full range: the step is 1 for bytes and 65535 / 255 = 257 for
    // words, so entry 128 is 32896 and entry 255 is exactly 65535.
    constexpr unsigned kStep = std::numeric_limits<Sample>::max() / (kCurveEntries - 1);
    for (unsigned i = 0; i < channels * kCurveEntries; ++i) {
        // The remainder restarts the ramp for each channel.
        tag.put(static_cast<Sample>(i % kCurveEntries * kStep));
    }
}

EngineError setTag(EngineContext* context, ProfileRecord& profile, ICSignature name,
                   const Block<uint8_t>& tag) {
    return MOX_SetProfileTag(context, &profile, tag.data(), name, tag.size());
}

EngineError setOutputSpace(EngineContext* context, ProfileRecord& profile, ICSignature space) {
    ProfileInfo header = {};
    // The header is read, changed in one field and written back, so what the template profile set
    // stays. In a device link the connection space field names the output space.
    TRY(MOX_GetProfileInfo(context, &profile, &header));
    header.connectionSpace = space;
    return MOX_SetProfileInfo(context, &profile, &header);
}

template <typename Sample>
EngineError setGrid(EngineContext* context, ProfileRecord& profile, const Link<Sample>& link) {
    // A lut16 tag states the lengths of its input and output curves in two 16-bit numbers. A lut8
    // tag has no such field, as its curves always have 256 entries.
    const uint64_t countsSize = link.kWords ? 2 * sizeof kCurveEntries : 0;
    const uint64_t curvesSize = (link.inputs() + link.outputs()) * kCurveEntries * sizeof(Sample);
    const uint64_t gridSize = link.tableSize(link.points);
    // The size is fixed before anything is written, so the sum has to match the puts below. A part
    // added there must be added here too.
    TRY_ASSIGN(TagWriter tag,
               TagWriter::ofSize(context, sizeof(LutHead) + countsSize + curvesSize + gridSize));

    // The cast of points loses nothing because saveLink has refused more than 255. The matrix is
    // the identity.
    tag.put(LutHead{.type = link.kWords ? IC_TYPE_LUT16 : IC_TYPE_LUT8,
                    .reserved = 0,
                    .inputs = link.inputs(),
                    .outputs = link.outputs(),
                    .points = static_cast<uint8_t>(link.points),
                    .padding = 0,
                    .matrix = {kFixedOne, 0, 0, 0, kFixedOne, 0, 0, 0, kFixedOne}});
    if (link.kWords) tag.put(kCurveEntries, kCurveEntries);
    // The lut types prescribe this order: input curves, grid, output curves. The curves are
    // straight, so the grid alone shapes the colours.
    putStraightCurves<Sample>(tag, link.inputs());
    tag.append(link.grid, gridSize);
    putStraightCurves<Sample>(tag, link.outputs());
    return setTag(context, profile, IC_TAG_A2B0, tag.finish());
}

template <typename Sample>
EngineError setPrivateInfo(EngineContext* context, ProfileRecord& profile, const Link<Sample>& link) {
    // The high-precision flag is recorded only for 16-bit links; a byte link drops it even if the
    // caller set it.
    const uint32_t option = link.flags & (link.kWords ? XFORM_HQ | XFORM_FINE_GRID : XFORM_FINE_GRID);
    PrivateInfo info = {};
    info.blockVersion = info.formatVersion = kLinkFormatVersion;
    info.writerVersion = kWriterVersion;
    info.writerKind = 1;
    info.tableMode = link.centers ? MOX_TABLE_MODE_CENTERS : MOX_TABLE_MODE_PLAIN;
    // Names the sequence that setCenters stores. Without centres no sequence is written, so the id
    // is 0 and the table mode is plain.
    info.sequenceIds.toConnection[0] = link.centers ? kSequenceId : 0;
    // A link has a single transform, so the same option fills every slot.
    info.options = {{option, option, option}, {option, option, option}, {option, option, option}, option};
    // The copy includes the terminating zero: nine characters for a text of eight, which each
    // field must have room for.
    for (auto& text : info.texts) std::ranges::copy(kWriterText, text);
    // This format ends where the viewing conditions begin.
    return MOX_SetPrivateInfo(context, &profile, &info, offsetof(PrivateInfo, appearance));
}

// A sequence of one operation, which interpolates in the A2B0 grid and these centres.
template <typename Sample>
EngineError setCenters(EngineContext* context, ProfileRecord& profile, const Link<Sample>& link) {
    constexpr uint8_t kBits = std::numeric_limits<Sample>::digits;
    // There are at least two points by now, so at least one cell per axis.
    const uint64_t centersSize = link.tableSize(link.points - 1);
    TRY_ASSIGN(TagWriter writer, TagWriter::ofSize(context, sizeof(PITable) + centersSize));
    // The depth is the full width of the sample, 8 or 16, matching tables already widened to full
    // scale.
    const PITable head = {.kind = MOX_PI_WITH_CENTERS,
                          .parentTag = IC_TAG_A2B0,
                          .inputChannels = link.inputs(),
                          .inputBits = kBits,
                          .outputChannels = link.outputs(),
                          .outputBits = kBits,
                          .gridPoints3D = static_cast<uint8_t>(link.points),
                          .gridPointsND = 0,
                          .reserved = {}};
    writer.put(head);
    writer.append(link.centers, centersSize);
    const Block<uint8_t> table = writer.finish();
    // Stored under the id that the operation below passes as its parameter; that is how the
    // sequence finds the centres.
    TRY(MOX_SetPITable(context, &profile, kCenterTableId, table.data(), table.size()));

    // The parameter is just the table's id, hence its size of four bytes.
    const OperationInfo operation = {.type = MOX_OPERATION_PI_GRID,
                                     .variant = 0,
                                     .parameterSize = sizeof kCenterTableId,
                                     .referencedTag = 0,
                                     .firstParameter = kCenterTableId};
    return MOX_SetPrivateSequence(context, &profile, kSequenceId, 1, link.outSpace, &operation,
                                  sizeof operation);
}

EngineError setSources(EngineContext* context, ProfileRecord& profile, ProfileRecord* const* sources,
                       uint16_t count) {
    uint8_t* tag = nullptr;
    uint32_t size = 0;
    TRY(createProfileSequenceDescTag(context, sources, count, &tag, &size));
    // The block takes over the tag created above, so it is freed once it has been set, whether or
    // not setting it succeeded.
    return setTag(context, profile, IC_TAG_PROFILE_SEQUENCE, {context, tag, size});
}

template <typename Sample>
EngineError saveLink(EngineContext* context, ProfileRecord* const* sources, uint16_t count,
                     const ProfileDescriptor* save, const Link<Sample>& link) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!link.grid) return MOX_ERR_MISSING_ARGUMENT;
    // The grid's axis length is stored in one byte, which limits it to 255, and a grid with fewer
    // than two points has no cell to interpolate in.
    if (link.points > UINT8_MAX || link.points <= 1) return MOX_ERR_PARAMETER;
    ProfileRecord* created = nullptr;
    TRY(MOX_CreateTemplateProfile(context, IC_CLASS_LINK, link.inSpace, &created));
    // From here on each return closes the profile, including the early ones inside TRY.
    const OwnedProfile profile(created, CloseProfile(context));

    TRY(setOutputSpace(context, *profile, link.outSpace));
    TRY(setGrid(context, *profile, link));
    TRY(setPrivateInfo(context, *profile, link));
    // A link with other than three inputs has no centres from the sampler, and is complete without
    // this step.
    if (link.centers) TRY(setCenters(context, *profile, link));
    TRY(setSources(context, *profile, sources, count));
    // Runs after all the tags are in place and before saving, so a profile that fails validation
    // is not saved.
    TRY(MOX_ValidateProfile(context, profile.get()));
    return MOX_SaveProfileAs(context, profile.get(), save);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError saveLinkProfile(EngineContext* context, ProfileRecord* const* sources, uint16_t count,
                            ProfileDescriptor* save, const uint8_t* grid, const uint8_t* centers,
                            uint32_t points, ICSignature inSpace, ICSignature outSpace, XformFlags flags) {
    // The sample type is spelled out because it cannot be deduced from a braced list.
    return saveLink<uint8_t>(context, sources, count, save,
                             {grid, centers, points, inSpace, outSpace, flags});
}

// The tables must hold full-scale 16-bit values, as findComposeTblHQ delivers them, since they are
// written with straight curves and no further scaling.
EngineError saveLinkProfileHQ(EngineContext* context, ProfileRecord* const* sources, uint16_t count,
                              ProfileDescriptor* save, const uint16_t* grid, const uint16_t* centers,
                              uint32_t points, ICSignature inSpace, ICSignature outSpace, XformFlags flags) {
    return saveLink<uint16_t>(context, sources, count, save,
                              {grid, centers, points, inSpace, outSpace, flags});
}
