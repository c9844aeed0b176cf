// Tags whose counts, offsets and types have been damaged, one byte at a time. Such a profile may be refused
// or give strange colours, but no more than that. The sanitizers see what the leak check does not.
#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// One case: the loop below stores altered copies of tag under name in profile. isSource puts the
// profile at the start of the chain, so that its A2B side is read, or at the end.
struct Victim {
    ProfileBuilder profile;
    std::string_view name;
    Bytes tag;
    bool isSource;
    // The default means the whole tag, because the loop stops at the smaller of this and the tag's
    // size.
    size_t length = SIZE_MAX;  // of the part to damage
};

Values threeOf(const Values& color) {
    return {color[0], color[1], color[2]};
}

std::vector<Victim> victims() {
    const auto printer = [](std::string_view space) { return ProfileBuilder("prtr", "RGB ", space); };
    const LutElements elements = {.inputs = 3,
                                  .outputs = 3,
                                  .aCurves = std::vector(3, curveTag(2, {})),
                                  .points = {2, 3, 2},
                                  .conversion = threeOf,
                                  .mCurves = std::vector(3, parametricTag(1, {2, 1, 0})),
                                  .matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                  .bCurves = identityCurves(3)};
    const Bytes sequences = privateSequencesTag(
        {{5,
          "XYZ ",
          {inlineOperation(1, 0, Writer().u32(3).u32(3).fixed(kWideMatrix)),
           inlineOperation(2, 0, Writer().u8(3).u8(1).u8(8).codes({0, 1, 0, 1, 1, 0}, 1).align()),
           inlineOperation(7, 0, Writer().u32(1))}}});
    const Bytes tables = piTablesTag({{1, piTableBlock({0, "", 3, 3, 2, 8, Bytes(24, 99)})}});
    const ProfileBuilder sequenced = printer("Lab ")
                                         .tag("qxmI", privateInfoTag(0x02000000, {{9, 5}}))
                                         .tag("qxmP", sequences)
                                         .tag("qxmT", tables);
    const Bytes formula = parametricTag(4, {2, 1, 0, 1, 0.1, 0, 0});
    // The limits keep the damage to heads. In the one-byte table 16 bytes reach the first matrix
    // element. In the two-byte table 56 cover the 52-byte head and the first two curve entries. In
    // qxmT 44 are the 28 bytes up to the table plus its 16-byte head, so the 24 grid bytes stay
    // whole.
    return {{printer("Lab "), "A2B1", lutTag({3, 2, threeOf, 1}), true, 16},
            {printer("XYZ "), "B2A1", lutTag({3, 2, threeOf, 2, 2}), false, 56},
            {printer("XYZ "), "A2B1", lutAToBTag(elements), true},
            {printer("Lab "), "B2A1", lutBToATag(elements), false},
            {matrixProfile(formula), "gTRC", formula, false},
            {matrixProfile(curveTag(3, {})), "rTRC", curveTag(3, {}), false},
            {matrixProfile(), "bXYZ", xyzTag({0.14, 0.06, 0.71}), false},
            {sequenced, "qxmP", sequences, false},
            {sequenced, "qxmT", tables, false, 44}};
}

TEST(DamagedTags, AreRefusedOrConvertWithinBounds) {
    const Bytes other = matrixProfile(curveTag(2, {})).build();  // quicker to build from than a formula
    const Colors corners = lattice(3, {0, 255});
    TestContext context;
    for (Victim& victim : victims()) {
        const auto attempt = [&](const Bytes& tag, XformFlags flags) {
            const Bytes damaged = victim.profile.tag(victim.name, tag).build();
            const Transform transform(
                context, victim.isSource ? Profiles{damaged, other} : Profiles{other, damaged}, flags);
            // A handle and MOX_OK must come together: an error with a handle, or success without
            // one, fails here.
            EXPECT_EQ(transform.get() != nullptr, transform.error() == MOX_OK);
            if (transform.get()) transform.convert(corners);
            return transform.error();
        };
        SCOPED_TRACE(victim.name);
        // The whole tag has to work first. Otherwise a refusal further down could have some other
        // cause than the damage, and the loop would prove nothing.
        ASSERT_EQ(attempt(victim.tag, 0), MOX_OK);
        for (size_t at = 0; at < std::min(victim.length, victim.tag.size()); ++at) {
            for (const uint8_t value : {0, 1, 4, 0x7F, 0xFF}) {
                Bytes tag = victim.tag;
                // The exchange writes the new byte and returns the old one. Where both are equal
                // the tag is undamaged, so a byte that was 0 is tried with four values instead of
                // five.
                if (std::exchange(tag[at], value) == value) continue;
                // No small tag can be the reason for a huge allocation.
                EXPECT_NE(attempt(tag, value % 2 == 0 ? XFORM_HQ : 0), MOX_ERR_NO_MEMORY)
                    << at << " = " << +value;
            }
        }
        // Each transform lives inside attempt and is gone by now, so a block still alive was
        // leaked on a refused or converted tag of this victim.
        EXPECT_EQ(context.liveBlocks(), 0U);
    }
}

}  // namespace
}  // namespace zoepcm::test
