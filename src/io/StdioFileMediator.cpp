/*
 * Forwards each call to whichever reader Open made: a MemStdioFile over the archive entry for
 * Packed, or a StdioFile for any other mode but Closed. Close destroys both, so at most one reader
 * exists at a time.
 */
#include "io/StdioFileMediator.h"

namespace IO {

bool StdioFileMediator::Open(int mode, const std::string& path) {
    Close();
    m_mode = mode;
    // Mode Closed opens nothing and returns false, and the mediator stays closed.
    if (mode == Closed) return false;
    if (mode == Packed) {
        m_memFile = std::make_unique<MemStdioFile>();
        return m_memFile->OpenPacked(path);
    }
    m_file = std::make_unique<StdioFile>();
    return m_file->Open(path);
}

bool StdioFileMediator::IsOpen() const {
    if (m_mode == Closed) return false;
    if (m_mode == Packed) return m_memFile && m_memFile->IsAttached();
    return m_file && m_file->IsOpen();
}

bool StdioFileMediator::ReadString(std::string& line) {
    // After Close neither reader exists, so in Closed mode the loose branch returns false.
    if (m_mode == Packed) return m_memFile && m_memFile->ReadString(line);
    return m_file && m_file->ReadString(line);
}

void StdioFileMediator::SeekToBegin() {
    if (m_memFile) m_memFile->SeekToBegin();
    if (m_file) m_file->SeekToBegin();
}

std::uint64_t StdioFileMediator::GetPosition() const {
    if (m_mode == Closed) return 0;
    if (m_mode == Packed) return m_memFile ? m_memFile->GetPosition() : 0;
    return m_file ? m_file->GetPosition() : 0;
}

void StdioFileMediator::Close() {
    if (m_file) m_file->Close();
    if (m_memFile) m_memFile->Close();
    m_file.reset();
    m_memFile.reset();
    m_mode = Closed;
}

}  // namespace IO
