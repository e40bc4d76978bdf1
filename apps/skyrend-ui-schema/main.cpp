// skyrend-ui-schema [--check] <content>/Ui/Components.json
//
// Writes the component table from the declarations of every registered layout component: each declared
// type's fields in declaration order. A type registered with a hand-written builder instead keeps its entry
// from the file. With --check it writes nothing and exits 1 when the file is not what the declarations say.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devtools/console/DevtoolsComponents.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutFormat.h"

namespace {

using nlohmann::ordered_json;
using namespace skyrend::ui;

constexpr const char* Comment =
    "Every component type a layout under content/Ui may use, with the fields it takes. Written by "
    "skyrend-ui-schema from the components' declarations (scripts/ui-schema.sh): do not edit a declared type "
    "here. Kinds: string, number, integer, bool, color (#rrggbb[aa]), vector2 ([x, y]), node (a path of this "
    "layout), nodes (an array of such paths), sprite (Atlas/Sprite), term (a localisation key), layout "
    "(another layout's name), style (a style of Ui/Skin.json), enum:A|B, any; a trailing ! marks a field "
    "every use must give.";

ordered_json Table(const UiComponentRegistry& registry, const ordered_json& current) {
    ordered_json table = ordered_json::object();
    table["$comment"] = Comment;
    for (const std::string& type : registry.Types()) {
        if (const UiComponentDeclaration* declaration = registry.Declaration(type)) {
            ordered_json fields = ordered_json::object();
            for (const UiDeclaredField& field : declaration->Fields)
                if (!field.Key.empty()) fields[field.Key] = UiFieldKindText(field.Schema);
            table[type] = std::move(fields);
        } else if (current.contains(type)) {
            table[type] = current.at(type);
        } else {
            std::cerr << "skyrend-ui-schema: " << type
                      << " has a hand-written builder and no entry in the table: add its fields there\n";
            table[type] = ordered_json::object();
        }
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check") {
            check = true;
        } else if (path.empty() && !argument.starts_with("-")) {
            path = argument;
        } else {
            std::cerr << "usage: skyrend-ui-schema [--check] <content>/Ui/Components.json\n";
            return 2;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: skyrend-ui-schema [--check] <content>/Ui/Components.json\n";
        return 2;
    }
    std::string before;
    ordered_json current = ordered_json::object();
    if (std::ifstream in(path); in) {
        std::ostringstream text;
        text << in.rdbuf();
        before = text.str();
        try {
            current = ordered_json::parse(before);
        } catch (const std::exception& error) {
            std::cerr << "skyrend-ui-schema: " << path << " is not JSON (" << error.what()
                      << "); nothing written\n";
            return 1;
        }
    }
    UiComponentRegistry registry;
    try {
        RegisterBuiltinUiComponents(registry);
        RegisterGameUiComponents(registry);
        skyrend::devtools::RegisterDevtoolsComponents(registry);
    } catch (const std::exception& error) {
        std::cerr << "skyrend-ui-schema: " << error.what() << '\n';
        return 1;
    }
    const std::string after = FormatUiJson(Table(registry, current));
    if (check) {
        if (after == before) return 0;
        std::cerr << "skyrend-ui-schema: " << path
                  << " is not what the layout components declare: run scripts/ui-schema.sh\n";
        return 1;
    }
    if (after == before) return 0;
    // Written beside the table and moved over it, so a failed write leaves the old table whole.
    const std::string written = path + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << after;
        if (!out.flush()) {
            std::cerr << "skyrend-ui-schema: cannot write " << written << '\n';
            return 1;
        }
    }
    if (std::rename(written.c_str(), path.c_str()) != 0) {
        std::cerr << "skyrend-ui-schema: cannot replace " << path << '\n';
        std::remove(written.c_str());
        return 1;
    }
    return 0;
}
