// Reads a text resource line by line from a loose file or from an archive entry, so that the
// script readers need not care which. The callers choose the mode from SystemSetting.pack:
// Packed when it is 2, otherwise Loose. Both modes return the same lines for the same bytes.
//
// A mediator belongs to one reader and has no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/MemStdioFile.h"
#include "io/StdioFile.h"

namespace IO {

class StdioFileMediator {
public:
    enum Mode { Closed = 0, Loose = 1, Packed = 2 };

    StdioFileMediator() = default;
    virtual ~StdioFileMediator() { Close(); }

    // Closes whatever is open and opens the engine path in the mode (Packed reads the
    // archive entry, any other value but Closed a loose file). Whether the file is open.
    bool Open(int mode, const std::string& path);
    bool IsOpen() const;
    // The next line, without its line feed and carriage returns; false at the end.
    bool ReadString(std::string& line);
    void SeekToBegin();
    // The byte position in the open data; 0 when closed.
    std::uint64_t GetPosition() const;
    void Close();

private:
    int m_mode = Closed;
    std::unique_ptr<StdioFile> m_file;
    std::unique_ptr<MemStdioFile> m_memFile;
};

}  // namespace IO
