// Objects under a headless device: the graphics fixture plus a game tree in a scratch folder
// (Resource\Texture, Object, Layout under it) and helpers that write pictures and compiled
// descriptions into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../tools/objc/ObjectCompiler.h"
#include "drawing/GraphicsFixture.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "objects/Object.h"

namespace ObjectsTest {

// Counts what happens to it; the counters outlive the object.
class ProbeObject : public Objects::Object {
public:
    struct Counts {
        int updates = 0;
        int finalizes = 0;
        int deletions = 0;
    };
    explicit ProbeObject(Counts& counts, std::string name = "") : m_counts(counts) {
        m_name = std::move(name);
    }
    ~ProbeObject() override { ++m_counts.deletions; }
    void Update() override { ++m_counts.updates; }
    void Finalize() override { ++m_counts.finalizes; }

    Counts& m_counts;
};

class ObjectsFixture : public DrawingTest::GraphicsFixture {
protected:
    ObjectsFixture() : m_files(m_folder.EnginePath() + "bin\\game") {}

    // Compiles a description into a file of the tree; fails the test on a compile error.
    void WriteCompiled(const std::string& relative, const std::string& description) {
        std::string error;
        const auto bytes = Objc::Compiler().Compile(description, error);
        ASSERT_TRUE(bytes) << error;
        m_folder.Write(relative, *bytes);
    }
    void WritePicture(const std::string& relative, int width, int height, int seed = 0) {
        WritePattern(m_folder.Path() / relative, width, height, seed);
    }

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
};

}  // namespace ObjectsTest
