// A texture the board manager could not make: thrown by its texture providers and caught by
// the boards' attach steps, which log it and fail.
#pragma once

#include <exception>
#include <string>

namespace Drawing {

class TextureException : public std::exception {
public:
    TextureException(std::string message, std::string fileName)
        : m_message(std::move(message)), m_fileName(std::move(fileName)) {}

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    std::string m_message;
    std::string m_fileName;
};

}  // namespace Drawing
