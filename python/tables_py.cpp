// Writes the Python package's tables (velmo/_tables.py) from the C
// headers and the parameter table, so that the package carries no copy of
// its own: the result codes with their names and meanings, the dictionary
// with units and meanings, and the constants the exports take.
#include "velmo/protocol/params.h"
#include "velmodll.h"
#include "velmodll_rc.h"

#include <cstdio>
#include <string_view>

namespace {

// A Python string literal (the tables hold ASCII without quotes or
// backslashes; anything else is escaped all the same).
void PrintString(std::FILE *out, std::string_view text) {
    std::fputc('"', out);
    for (const char c : text) {
        if (c == '"' || c == '\\') std::fputc('\\', out);
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            std::fprintf(out, "\\x%02x", static_cast<unsigned char>(c));
        } else {
            std::fputc(c, out);
        }
    }
    std::fputc('"', out);
}

void PrintResultCode(std::FILE *out, int32_t code, const char *name, const char *meaning) {
    std::fprintf(out, "    (%d, ", code);
    PrintString(out, name);
    std::fputs(", ", out);
    PrintString(out, meaning);
    std::fputs("),\n", out);
}

void PrintParam(std::FILE *out, const char *name, const char *alias, int address, const char *type, int readOnly,
                int global, const char *unit, const char *meaning) {
    std::fputs("    (", out);
    PrintString(out, name);
    std::fputs(", ", out);
    PrintString(out, alias);
    std::fprintf(out, ", %d, ", address);
    PrintString(out, type);
    std::fprintf(out, ", %s, %s, ", readOnly ? "True" : "False", global ? "True" : "False");
    PrintString(out, unit);
    std::fputs(", ", out);
    PrintString(out, meaning);
    std::fputs("),\n", out);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.py\n", argv[0]);
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs(
        "# Written by the build from velmodll.h, velmodll_rc.h and the parameter table.\n"
        "# Do not edit.\n\n",
        out);
    std::fputs("# (code, name, meaning), in code order.\nRESULT_CODES = (\n", out);
#define VELMO_PY_RESULT_CODE(rc, meaning) PrintResultCode(out, rc, #rc, meaning);
    VELMO_RESULT_CODES(VELMO_PY_RESULT_CODE)
#undef VELMO_PY_RESULT_CODE
    std::fputs(")\n\n", out);

    std::fputs("# (type name, code) of VELMO_TYPE_*.\nPARAM_TYPES = (\n", out);
#define VELMO_PY_TYPE(type) std::fprintf(out, "    (\"%s\", %d),\n", #type, static_cast<int>(VELMO_TYPE_##type));
    VELMO_PY_TYPE(REFERENCE)
    VELMO_PY_TYPE(COMMAND)
    VELMO_PY_TYPE(UINT)
    VELMO_PY_TYPE(INT)
    VELMO_PY_TYPE(ULONG)
    VELMO_PY_TYPE(LONG)
    VELMO_PY_TYPE(DOUBLE)
    VELMO_PY_TYPE(BLOCK)
    VELMO_PY_TYPE(UNKNOWN)
#undef VELMO_PY_TYPE
    std::fputs(")\n\n", out);

    std::fputs(
        "# (name, alias, address, type, read-only, global, unit, meaning) in the\n"
        "# dictionary's order; an empty meaning is not known.\nPARAMETERS = (\n",
        out);
#define VELMO_PY_PARAM(name, alias, address, type, readOnly, global, unit, meaning) \
    PrintParam(out, name, alias, address, #type, readOnly, global, unit, meaning);
    VELMO_PARAMETERS(VELMO_PY_PARAM)
#undef VELMO_PY_PARAM
    std::fputs(")\n\n", out);

    std::fputs("# Constants of the exports' arguments.\n", out);
#define VELMO_PY_CONSTANT(name) std::fprintf(out, "%s = 0x%08X\n", #name, static_cast<unsigned>(name));
    VELMO_PY_CONSTANT(ACCESS_16)
    VELMO_PY_CONSTANT(ACCESS_32)
    VELMO_PY_CONSTANT(ACCESS_64)
    VELMO_PY_CONSTANT(ACCESS_TRIGGER)
    VELMO_PY_CONSTANT(ACCESS_BLOCK)
    VELMO_PY_CONSTANT(FT_OPEN_BY_SERIAL_NUMBER)
    VELMO_PY_CONSTANT(FT_OPEN_BY_DESCRIPTION)
    VELMO_PY_CONSTANT(FT_OPEN_BY_LOCATION)
    VELMO_PY_CONSTANT(FT_LIST_NUMBER_ONLY)
    VELMO_PY_CONSTANT(FT_LIST_BY_INDEX)
    VELMO_PY_CONSTANT(FT_PURGE_RX)
    VELMO_PY_CONSTANT(FT_PURGE_TX)
#undef VELMO_PY_CONSTANT
    std::fprintf(out, "FT_STRING_MAX = %d\n", FT_STRING_MAX);
    return std::fclose(out) == 0 ? 0 : 1;
}
