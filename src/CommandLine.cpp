#include "CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace {

// What the manual page's SYNOPSIS and OPTIONS say.
constexpr std::string_view HelpText =
    "Utilisation : quarvel [--help | --version]\n"
    "Jeu de quatre en ligne pour deux joueurs.\n"
    "\n"
    "  --help     affiche cette aide, puis se termine\n"
    "  --version  affiche le nom et la version du programme, puis se termine\n"
    "\n"
    "Sans argument, le jeu s'ouvre sur sa fenêtre d'accueil. Tout autre argument\n"
    "est refusé, avec le code de retour 2. Voir quarvel(6).\n";

// The length of the UTF-8 sequence at the start of `text` that encodes one
// character, or 0 where its first byte starts none (a stray byte, a
// sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    if (byte(0) < 0x80) {
        character = byte(0);
        return 1;
    }
    struct Form {
        std::uint8_t lowest, highest, bits;
        std::size_t length;
        char32_t least;
    };
    static constexpr Form forms[] = {
        {0xC2, 0xDF, 0x1F, 2, 0x80}, {0xE0, 0xEF, 0x0F, 3, 0x800}, {0xF0, 0xF4, 0x07, 4, 0x10000}};
    for (const Form& form : forms) {
        if (byte(0) < form.lowest || byte(0) > form.highest)
            continue;
        if (text.size() < form.length)
            return 0;
        character = byte(0) & form.bits;
        for (std::size_t i = 1; i < form.length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return 0;
            character = character << 6 | (byte(i) & 0x3F);
        }
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        return character < form.least || character > 0x10FFFF || surrogate ? 0 : form.length;
    }
    return 0;
}

std::string Hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        text += {'\\', 'x', digits[b >> 4], digits[b & 0xF]};
    }
    return text;
}

// One character of an argument as shown: itself, or its escape.
std::string ShownCharacter(std::string_view bytes, char32_t character)
{
    switch (character) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    }
    // C0 and C1 controls and DEL: a terminal would act on them.
    if (character < 0x20 || (character >= 0x7F && character < 0xA0))
        return Hex(bytes);
    return std::string(bytes);
}

// Why standard output took nothing, in words.
std::string WriteError(int error)
{
    switch (error) {
    case ENOSPC:
        return "plus de place sur le périphérique";
    case EBADF:
        return "sortie fermée";
    case EPIPE:
        return "tube fermé";
    case EIO:
        return "erreur d'entrée-sortie";
    case EDQUOT:
        return "quota disque dépassé";
    case EFBIG:
        return "fichier trop grand";
    }
    return "erreur système " + std::to_string(error);
}

}  // namespace

const char* ProgramVersion()
{
    return QUARVEL_VERSION;
}

std::string Shown(std::string_view argument)
{
    std::string text;
    std::size_t characters = 0;
    while (!argument.empty()) {
        if (characters == ShownLength)
            return text + "…";
        char32_t character = 0;
        const std::size_t length = Utf8Length(argument, character);
        text += length == 0 ? Hex(argument.substr(0, 1)) : ShownCharacter(argument.substr(0, length), character);
        argument.remove_prefix(length == 0 ? 1 : length);
        ++characters;
    }
    return text;
}

std::optional<CommandLineAnswer> ReadCommandLine(int argc, const char* const* argv)
{
    if (argc < 2)
        return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--help" && argument != "--version")
            return CommandLineAnswer{
                .ExitCode = 2, .Err = "quarvel: argument refusé « " + Shown(argument) + " » (voir quarvel --help)\n"};
    }
    if (std::string_view(argv[1]) == "--help")
        return CommandLineAnswer{.Out = std::string(HelpText)};
    return CommandLineAnswer{.Out = std::string("quarvel ") + ProgramVersion() + "\n"};
}

int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err)
{
    if (!answer.Out.empty()) {
        errno = 0;
        if (std::fputs(answer.Out.c_str(), out) < 0 || std::fflush(out) != 0) {
            const int error = errno;
            std::fprintf(err, "quarvel: écriture impossible sur la sortie standard (%s)\n", WriteError(error).c_str());
            return 1;
        }
    }
    std::fputs(answer.Err.c_str(), err);
    return answer.ExitCode;
}
