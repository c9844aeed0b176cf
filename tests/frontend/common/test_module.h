// Info modules for tests. The library loads only from /usr/lib, so the test program stands in front of the
// loader: a request for a file there gets the installed test module, or nothing.
#pragma once

#include <zoepcm/info_module.h>

#include <string>

namespace zoepcm::test {

// Installs a module built by zoepcm_test_module for all printers, while the object lives.
class TestModule {
public:
    explicit TestModule(const std::string& name);
    TestModule(const TestModule&) = delete;
    ~TestModule();

    const std::string& file() const { return file_; }

    // Whether any load of it is still open.
    bool isLoaded() const;

    // The path that the library last asked the loader for.
    std::string requestedPath;

private:
    std::string file_;
};

// A real module that offers one kind of component a table from the test program, whose slots can then be
// lambdas beside the test. The table must outlive the contexts that use it.
class RelayModule : public TestModule {
public:
    RelayModule(InfoKind offeredKind, int32_t offeredLevel, const InfoEntryTable* offeredTable);
    ~RelayModule();

    InfoKind kind;
    int32_t level;
    const InfoEntryTable* table;

    // What the last level query came with.
    std::string askedModel;
    uint16_t askedPdl = 0;
    std::string askedDirectory;
};

}  // namespace zoepcm::test
