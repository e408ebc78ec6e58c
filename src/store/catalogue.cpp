#include "store/catalogue.h"

namespace tomewise {

Catalogue& ProgramCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace tomewise
