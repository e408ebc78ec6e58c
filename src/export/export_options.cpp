#include "export_options.h"

#include <string_view>
#include <system_error>

#include "store/data_files.h"

namespace tomewise {

namespace {

struct OptionName {
    std::string_view longName;
    std::string_view shortName;
};

constexpr OptionName kDir{"--dir", "-d"};
constexpr OptionName kOutput{"--output", "-o"};

// The value of an option that takes one, from "--name=value" or from the
// next argument. Empty and `error` set when there is none.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const OptionName& name, std::string& error) {
    std::string_view arg = args[i];
    if (arg.starts_with(name.longName) && arg.size() > name.longName.size() &&
        arg[name.longName.size()] == '=') {
        return std::string(arg.substr(name.longName.size() + 1));
    }
    if (arg != name.longName && arg != name.shortName) {
        return std::nullopt;
    }
    if (i + 1 >= args.size()) {
        error = "после " + std::string(arg) + " нужно указать значение";
        return std::nullopt;
    }
    return args[++i];
}

}  // namespace

ParsedOptions ParseExportOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    bool dirSeen = false;
    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.options.help = true;
            continue;
        }
        if (auto dir = OptionValue(args, i, kDir, parsed.error)) {
            if (dirSeen) {
                parsed.error = "каталог указан дважды";
            }
            if (dir->empty()) {
                parsed.error = "пустое имя каталога";
            }
            parsed.options.dir = *dir;
            dirSeen = true;
            continue;
        }
        if (!parsed.error.empty()) {
            break;
        }
        if (auto output = OptionValue(args, i, kOutput, parsed.error)) {
            if (parsed.options.output) {
                parsed.error = "выходной файл указан дважды";
            }
            if (output->empty()) {
                parsed.error = "пустое имя выходного файла";
            }
            parsed.options.output = *output;
            continue;
        }
        if (!parsed.error.empty()) {
            break;
        }
        parsed.error = "неизвестный аргумент: " + arg;
    }
    return parsed;
}

bool NamesCatalogueFile(const std::filesystem::path& output, const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path outputPath = fs::weakly_canonical(fs::absolute(output, ignored), ignored);
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName, kBookBackupFileName}) {
        const fs::path file = dir / name;
        if (fs::weakly_canonical(fs::absolute(file, ignored), ignored) == outputPath) {
            return true;
        }
        std::error_code error;
        if (fs::equivalent(output, file, error) && !error) {
            return true;
        }
    }
    return false;
}

}  // namespace tomewise
