#include "texts/system_reason.h"

#include <cerrno>
#include <cstring>

namespace tomewise {

std::string SystemReason(int errnum) {
    switch (errnum) {
        case ENOSPC:
            return "на диске нет места";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOENT:
            return "файл не найден";
        default:
            return std::string(std::strerror(errnum)) + " (errno " + std::to_string(errnum) + ")";
    }
}

}  // namespace tomewise
