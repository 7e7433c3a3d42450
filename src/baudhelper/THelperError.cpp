/*
 * Appends strerror's text to the subject, as in "/: Permission denied".
 */
#include "THelperError.h"

#include <cstring>

THelperError THelperError::Failed(const std::string& what, int errnum) {
    return {TKind::Failed, what + ": " + std::strerror(errnum)};
}
