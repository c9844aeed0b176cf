// Memory, mappings, descriptors and modules over the life of jobs.
#include <fstream>

#include "tests/frontend/cms/job.h"
#include "tests/frontend/common/heap_watch.h"

namespace zoepcm::test {
namespace {

class Resources : public JobTest {
protected:
    // Every kind of ownership: own and inherited destinations, a shared slot, a borrowed curve and cache.
    static void furnish(CmModule& module) {
        module.profileNames = {kOther, "", "", kOther, kOther};
        module.rgbConversion = CM_RGB_DEVICE;
        module.subObjectCount = 4;
        module.subObjects = {{1, {0x8101, 1, 0, {}}},
                             {2, {0x8201, 1, 2, {}}},
                             {3, {0x8301, 1, 1, {}}},
                             {4, {0x8401, 1, 1, {}}}};
        module.calls.clear();
    }

    // The mappings whose line in the process's list holds this text.
    static size_t mappingsWith(const std::string& text) {
        std::ifstream maps("/proc/self/maps");
        size_t count = 0;
        for (std::string line; std::getline(maps, line);) count += line.find(text) != std::string::npos;
        return count;
    }

    size_t mappedProfiles() const { return mappingsWith(folder_.path()); }

    // Of any file: profiles, modules and the libraries that they bring along.
    static size_t mappedFiles() { return mappingsWith(" /"); }

    static ptrdiff_t openDescriptors() {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    }
};

TEST_F(Resources, LinesAllocateNothingInTheSteadyState) {
    CmModule module(3);
    furnish(module);
    const Job job = start();
    const auto convertAll = [&] {
        for (const uint32_t object : {0, 2, 0x8101, 0x8201}) {
            for (uint32_t format = 0; format < 6; ++format) {
                EXPECT_NE(matchLine(job.get(), inFormat(sampleLine(4960), format), object, format), Bytes());
            }
        }
    };
    convertAll();
    const HeapWatch heap;
    convertAll();
    EXPECT_EQ(heap.requests(), 0u);
}

TEST_F(Resources, AThousandJobsLeaveNothingBehind) {
    const ptrdiff_t descriptors = openDescriptors();
    const size_t files = mappedFiles();
    const HeapWatch heap;
    for (int round = 0; round < 1000; ++round) {
        CmModule module(round % 4 + 1);
        furnish(module);
        Job job = start();
        // Making transforms is the slow part, so only some rounds of each level do.
        if (round % 100 < 4) {
            EXPECT_EQ(mappedProfiles(), 0u) << "a job reads its profiles, and maps none";
            for (const uint32_t object : {0, 1, 2, 0x8101, 0x8201, 0x8301})
                matchLine(job.get(), line_, object);
        }
        job.reset();
        ASSERT_FALSE(module.isLoaded());
    }
    EXPECT_EQ(heap.liveBlocks(), 0u);
    EXPECT_EQ(mappedProfiles(), 0u);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(mappedFiles(), files);
}

TEST_F(Resources, LackOfMemoryEndsInNullOrInAFallback) {
    const Bytes outcomes[] = {engineLine(kSource, kOther), matched(), line_};
    const Bytes longLine = sampleLine(1001);
    for (const int level : {2, 3}) {
        CmModule module(level);
        const size_t allocations = sweepHeap([&](const HeapWatch& heap) {
            furnish(module);
            module.profileNames[1] = kOther;
            if (const Job job = start()) {
                const Bytes line = matchLine(job.get(), line_, 0x8101);
                EXPECT_NE(std::ranges::find(outcomes, line), std::end(outcomes));
                EXPECT_TRUE(line == outcomes[0] || heap.hasFailed());
                EXPECT_TRUE(!matchLine(job.get(), longLine, 2, CM_FORMAT_RGB_TO_GRAY).empty() ||
                            heap.hasFailed());
                EXPECT_NE(matchLine(job.get(), line_, 2), Bytes());
            } else {
                EXPECT_TRUE(heap.hasFailed());
            }
            EXPECT_FALSE(module.isLoaded());
        });
        EXPECT_GT(allocations, 20u);
        EXPECT_EQ(mappedProfiles(), 0u);
    }
}

TEST_F(Resources, OnlyTheContextItselfIsNeededToStartAndLackOfMemoryLaterLeavesAClassUnmatched) {
    const CmObjSelector matchSrgb = {CM_KIND_ENGINE, 0, 0, 0, 0};
    const Bytes matchedLine = matched();
    const Bytes grayLine = sampleLine(2000);
    const size_t allocations = sweepHeap([&](const HeapWatch& heap) {
        const Job job(zocmsInitialize("Model", CM_OUTPUT_COLOR, 600, &matchSrgb, &matchSrgb, &matchSrgb,
                                      nullptr, 0, folder_.path().c_str()));
        if (!job) {
            EXPECT_EQ(heap.requests(), 1u) << "only the context's own request may fail the start";
            return;
        }
        // Matched, or unmatched for the rest of the job: the line succeeds either way.
        const Bytes first = matchLine(job.get(), line_, 0);
        EXPECT_TRUE(first == matchedLine || (first == line_ && heap.hasFailed()));
        EXPECT_EQ(matchLine(job.get(), line_, 0), first);
        EXPECT_EQ(ExecuteCM(job.get(), 0x00336699, 0, CM_FORMAT_RGB) == 0x00336699, first == line_);

        // A longer gray line than any before is the one that may fail, and the next asks again.
        const size_t requests = heap.requests();
        const bool grayMatched = !matchLine(job.get(), grayLine, 1, CM_FORMAT_RGB_TO_GRAY).empty();
        EXPECT_TRUE(grayMatched || heap.requests() == requests + 1);
        EXPECT_NE(matchLine(job.get(), grayLine, 1, CM_FORMAT_RGB_TO_GRAY), Bytes());
    });
    EXPECT_GT(allocations, 10u);
}

}  // namespace
}  // namespace zoepcm::test
