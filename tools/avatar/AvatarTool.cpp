// The avatar command-line tool:
//   avatar convert --from FORM --to FORM [--sep C] [IN [OUT]]   FORM: text|ascii|json|recipe|binary (|glb to
//   read) avatar validate FILE avatar dna --race NAME [--set name=value ...] avatar export DEFINITION OUT.glb
//   [--frames N] avatar render INPUT OUT.png [--view V] [--width W] [--height H] [--frames N] avatar render
//   --sheet N [--seed S] OUT.png
// Input from IN or standard input, output to OUT or standard output. Errors exit with 1 (usage)
// or 2 (bad input); validate exits with 1 when it finds a problem.
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/definition/AvatarDefinition.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Numbers.h"
#include "tools/avatar/AvatarExport.h"
#include "tools/avatar/AvatarForms.h"
#include "tools/avatar/AvatarRender.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace avatar;
using Json = nlohmann::ordered_json;

namespace {

// A mistake in the command line, as opposed to bad input: `main` answers it with the usage text
// and exit code 1, while other exceptions give 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// An engine with the global asset context, for the forms that name assets.
class Assets {
public:
    // Makes the context inside its own engine and publishes it as the global instance. The object
    // must therefore outlive the calls that read or write forms with it, which is why the commands
    // keep it as a local until they return.
    Assets() {
        context_ = engine_.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        ZELContextBase::instance = engine::Handle<ZELContextBase>(context_);
    }
    ZELContextBase& context() { return *context_; }

private:
    engine::Engine engine_;
    ZELGlobalContext* context_ = nullptr;
};

const char* const Usage =
    "usage: avatar convert --from FORM --to FORM [--sep C] [IN [OUT]]  (FORM: "
    "text|ascii|json|recipe|binary;\n"
    "                      --from glb reads the definition a glTF file from export carries)\n"
    "       avatar validate FILE\n"
    "       avatar dna --race NAME [--set name=value ...]\n"
    "       avatar export DEFINITION OUT.glb [--frames N]\n"
    "       avatar render INPUT OUT.png [--view front|back|side|portrait] [--width W] [--height H] [--frames "
    "N]\n"
    "       avatar render --sheet N [--seed S] OUT.png [--width W] [--height H] [--frames N]\n"
    "  DEFINITION and INPUT: a definition file in any form, or definition text; INPUT may be a scene file.\n";

// Stream buffer iterators take each character as it is, whereas formatted reading would skip white
// space and damage binary forms.
std::string readAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the whole input, parses it into a definition and writes that in the target form. Arguments
// and input are checked before the asset engine is made, so a wrong call fails early.
int convert(const std::vector<std::string>& args) {
    std::string from, to, sep, inFile, outFile;
    for (size_t i = 0; i < args.size(); ++i) {
        // Moves the loop's own index on, so the value just taken is not seen again as a file name.
        // An option in last place, such as a closing `--sep`, throws here.
        auto value = [&] {
            if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--from")
            from = value();
        else if (args[i] == "--to")
            to = value();
        else if (args[i] == "--sep")
            sep = value();
        else if (inFile.empty())
            inFile = args[i];
        else if (outFile.empty())
            outFile = args[i];
        else
            throw UsageError("unexpected argument " + args[i]);
    }
    // Glb is accepted as a source only. The target is dereferenced after the test that it holds a
    // form, so the order of the conditions matters.
    const auto source = avatarFormByName(from), target = avatarFormByName(to);
    if (!source || !target || *target == AvatarForm::Glb)
        throw UsageError(
            "--from must be text, ascii, json, recipe, binary or glb, and --to one of the first five"
            " (avatar export makes glb files)");
    if (!sep.empty() && sep.size() != 1) throw UsageError("--sep must be one character");

    std::string input;
    if (inFile.empty()) {
        input = readAll(std::cin);
    } else {
        std::ifstream in(inFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + inFile);
        input = readAll(in);
    }
    Assets assets;
    // A zero character stands for "no separator given"; the same separator serves both reading and
    // writing.
    const char separator = sep.empty() ? '\0' : sep[0];
    // The output is complete in memory before the output file is opened. Input that fails to parse
    // thus leaves an existing OUT untouched, and IN and OUT may be the same file.
    const std::string output =
        writeAvatarForm(*target,
                        readAvatarForm(*source, input, separator, assets.context(),
                                       inFile.empty() ? std::string("standard input") : inFile),
                        separator, assets.context());
    if (outFile.empty()) {
        std::cout << output;
    } else {
        std::ofstream out(outFile, std::ios::binary);
        out << output;
        if (!out) throw std::runtime_error("cannot write " + outFile);
    }
    return 0;
}

// Detects the form from the bytes, collects the problems and prints them below the file's kind.
// Findings are a normal result with exit code 1; a file that cannot be read throws and gives 2.
int validate(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("validate takes one FILE");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + args[0]);
    std::string bytes = readAll(in);
    Assets assets;
    const AvatarForm form = detectAvatarForm(bytes);
    std::string kind = describe(form);
    // A recipe asset file: its packed recipe text is what is checked.
    if (form == AvatarForm::Recipe) {
        // Parsing without exceptions yields a discarded value on bad JSON, which is not an object.
        // The bytes then stay as they are and go to the problem check below instead of ending the
        // command here.
        const Json asset = Json::parse(bytes, nullptr, false);
        if (asset.is_object() && asset.contains("recipeString") && asset["recipeString"].is_string()) {
            kind = std::string(describe(form)) + " of the recipe asset '" +
                   asset.value("name", std::string()) + "'";
            bytes = asset["recipeString"].get<std::string>();
        }
    }
    // Collected before the first line is printed, so an exception leaves no half-written report on
    // standard output.
    const auto problems = avatarFormProblems(form, bytes, assets.context(), args[0]);
    std::cout << args[0] << ": " << kind << "\n";
    for (const auto& p : problems)
        std::cout << "  " << p << "\n";
    if (problems.empty()) std::cout << "  no problems\n";
    return problems.empty() ? 0 : 1;
}

// Applies DNA values to a race's rig without building an avatar, and prints the resulting bones
// and body measures as JSON. The arguments are checked in full before the race is looked up.
int dna(const std::vector<std::string>& args) {
    std::string raceName;
    std::vector<std::pair<std::string, float>> sets;
    for (size_t i = 0; i < args.size(); ++i) {
        // Each option of this command takes a value, so one test serves them all and the branches
        // below can read the next argument without a check.
        if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
        if (args[i] == "--race") {
            raceName = args[++i];
        } else if (args[i] == "--set") {
            const std::string s = args[++i];
            // Splits at the first equals sign: `a=0.6` gives the name `a` and the text `0.6`, and
            // further equals signs stay in the text, where the number parser meets them.
            const auto eq = s.find('=');
            if (eq == std::string::npos) throw UsageError("--set takes name=value, got " + s);
            const std::string name = s.substr(0, eq), text = s.substr(eq + 1);
            if (ZELDnaHumanoid::IndexOf(name) < 0) throw UsageError("unknown DNA name '" + name + "'");
            try {
                sets.emplace_back(name, engine::parseFloat(text, "--set " + name));
            } catch (const std::invalid_argument& e) {
                // Rethrown as a usage error because the number came from the command line; as an
                // invalid argument it would exit with 2 and show no usage text.
                throw UsageError(e.what());
            }
        } else {
            throw UsageError("unexpected argument " + args[i]);
        }
    }
    if (raceName.empty()) throw UsageError("dna needs --race NAME");
    RaceDataPtr race = ZELAssetIndexer::Instance().GetAsset<RaceData>(raceName);
    if (!race) throw std::invalid_argument("no race named '" + raceName + "'");
    // The rig is dereferenced below, so a race without one has to stop here.
    if (!race->TPose) throw std::invalid_argument("race '" + raceName + "' has no rig");

    engine::Engine engine;
    // The data is created in the scene of the local engine, which must stay alive until the JSON
    // has been filled.
    ZELData* data = &ZELData::CreateOnRig(engine.scene(), race, *race->TPose);
    auto& humanoid = data->zelRecipe.EnsureDna<ZELDnaHumanoid>();
    // Values are applied in command-line order, so the last of several `--set` for one name wins.
    // Names not set keep what the new DNA started with.
    for (const auto& [name, v] : sets)
        humanoid.SetValue(ZELDnaHumanoid::IndexOf(name), v);
    // The reset comes before the converters, because resetting afterwards would undo their changes
    // to the bones. Converters without an action are skipped.
    data->skeleton->ResetAll();
    for (const auto& converter : race->dnaConverterList)
        if (converter->ApplyDnaAction()) converter->ApplyDnaAction()(*data, *data->skeleton);

    Json bones = Json::object();
    // Values are local, that is relative to the parent bone. The ordered JSON type keeps the bones
    // in the order of this loop, and they are keyed by name, so two bones of one name would share
    // an entry.
    for (std::int32_t hash : data->skeleton->BoneHashes()) {
        const engine::Transform& t = *data->skeleton->GetBoneTransform(hash);
        const auto s = t.localScale(), e = t.localEulerAngles(), p = t.localPosition();
        bones[t.name()] = {
            {"scale", {s.x, s.y, s.z}}, {"rotation", {e.x, e.y, e.z}}, {"position", {p.x, p.y, p.z}}};
    }
    // The measures are read after the converters have run, so a change made by one of them shows
    // in the output.
    const Json out = {{"race", raceName},
                      {"characterHeight", data->characterHeight},
                      {"characterRadius", data->characterRadius},
                      {"characterMass", data->characterMass},
                      {"bones", bones}};
    std::cout << out.dump(2) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The assets of this binary, whatever the working folder; every engine of the tool uses them.
    engine::Folders folders = engine::Folders::processDefaults();
    folders.assets = engine::findAssetsFolder(argc > 0 ? argv[0] : "");
    // Must come before the commands, since they construct the engines that pick up these defaults.
    engine::Folders::setProcessDefaults(std::move(folders));
    try {
        if (args.empty()) throw UsageError("no command given");
        // Copied rather than referenced, because the next line erases the element it comes from.
        const std::string command = args.front();
        args.erase(args.begin());
        // Every option a command does not know is refused, so none is taken for a file name.
        const std::map<std::string, std::set<std::string>> options = {
            {"convert", {"--from", "--to", "--sep"}},
            {"validate", {}},
            {"dna", {"--race", "--set"}},
            {"export", {"--frames"}},
            {"render", {"--width", "--height", "--frames", "--view", "--sheet", "--seed"}}};
        // An unknown command has no entry and skips this loop, to be refused at the end of the
        // chain.
        if (auto known = options.find(command); known != options.end())
            for (const std::string& a : args) {
                if (a == "--help" || a == "-h") {
                    std::cout << Usage;
                    return 0;
                }
                // Values are tested like options, so one that starts with two dashes is refused
                // too. A single dash passes, which lets `--sep -` through.
                if (a.rfind("--", 0) == 0 && !known->second.count(a))
                    throw UsageError("unknown option " + a + " of " + command);
            }
        if (command == "convert") return convert(args);
        if (command == "validate") return validate(args);
        if (command == "dna") return dna(args);
        if (command == "export") return avatar::ExportAvatarCommand(args);
        if (command == "render") return avatar::RenderAvatarCommand(args);
        if (command == "--help" || command == "-h") {
            std::cout << Usage;
            return 0;
        }
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& e) {
        std::cerr << "avatar: " << e.what() << "\n" << Usage;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "avatar: " << e.what() << "\n";
        return 2;
    }
}
