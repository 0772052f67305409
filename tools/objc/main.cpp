// tessel_objc: compiles a readable description into an object file (.tsobj), a layout file
// (.tslay) or an animation frame file (.frm).
//
//   tessel_objc <description.txt> <output>
//
// The description's first line names the kind (button, scrollbar, accessory, character,
// layout or frames); ObjectCompiler.h documents every kind's lines. Errors name the line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ObjectCompiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: tessel_objc <description.txt> <output>\n"
                     "  kinds: button, scrollbar, accessory, character (.tsobj), layout (.tslay),\n"
                     "  frames (.frm); one field per line, \"#\" starts a comment line\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tessel_objc: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto bytes = Objc::Compiler().Compile(text, error);
    if (!bytes) {
        std::fprintf(stderr, "tessel_objc: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
        std::fprintf(stderr, "tessel_objc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
