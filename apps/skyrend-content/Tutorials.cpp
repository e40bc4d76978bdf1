/*
 * Runs the client's tutorial list parser over the content folder's list and rethrows its error as
 * a ContentError.
 */
#include "Tutorials.h"

#include <string>

#include "ContentError.h"
#include "Json.h"
#include "ui/tutorial/MenuTutorialList.h"

namespace skyrend::content {

void CheckMenuTutorials(const std::filesystem::path& contentRoot) {
    const std::filesystem::path file = contentRoot / "Data" / "MenuTutorials.json";
    if (!std::filesystem::exists(file)) return;
    try {
        // The parsed list is dropped; the call is made only for the errors it throws.
        ui::ParseMenuTutorialList(ReadJson(file));
    } catch (const ui::MenuTutorialListError& error) {
        throw ContentError(std::string("Data/MenuTutorials.json: ") + error.what());
    }
}

}  // namespace skyrend::content
