#include "prefs/ToolPages.h"

namespace orva::prefs {

const PageDef* ToolPageDef(int page) {
    switch (page) {
        // One line per tool page built as a table: `case <page>: return &<Name>PageDef();`
        default: return nullptr;
    }
}

}  // namespace orva::prefs
