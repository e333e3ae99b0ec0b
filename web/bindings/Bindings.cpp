// The core's entry points (web/core/WebCore.h) as the JavaScript module's
// functions: arrays of strings in, plain objects out, bytes as Uint8Array
// copied out of and into the module's memory.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "web/core/WebCore.h"

namespace {

using emscripten::val;

std::vector<std::string> Strings(const val& array) { return emscripten::vecFromJSArray<std::string>(array); }

val ResultObject(const typoran::web::CommandResult& result) {
    val object = val::object();
    object.set("status", result.status);
    object.set("out", result.out);
    object.set("err", result.err);
    return object;
}

// {status, out, err}: kvfont ARGS... as the command line runs it.
val RunKvfont(val args) { return ResultObject(typoran::web::RunKvfont(Strings(args))); }

// {count, err}: the characters the make arguments draw; count -1 with err
// for bad arguments.
val CharacterCount(val makeArgs) {
    std::string err;
    const int count = typoran::web::CharacterCount(Strings(makeArgs), err);
    val object = val::object();
    object.set("count", count);
    object.set("err", err);
    return object;
}

// {records: Uint8Array} (a copy, the caller's) or {err}.
val DrawCharacters(val makeArgs, int first, int count) {
    const auto records = typoran::web::DrawCharacters(Strings(makeArgs), first, count);
    val object = val::object();
    if (!records) {
        object.set("err", records.failure().message);
        return object;
    }
    const val view(emscripten::typed_memory_view(records->size(), records->data()));
    object.set("records", view.call<val>("slice"));
    return object;
}

// {status, out, err}: the make command finished from the records.
val MakeFromDrawn(val makeArgs, val records) {
    std::vector<std::uint8_t> bytes(records["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", records);
    return ResultObject(typoran::web::MakeFromDrawn(Strings(makeArgs), bytes));
}

// {json} or {err}: the faces of one font file.
val FacesOfFile(std::string path) {
    const auto faces = typoran::web::FacesOfFile(path);
    val object = val::object();
    if (faces)
        object.set("json", *faces);
    else
        object.set("err", faces.failure().message);
    return object;
}

}  // namespace

EMSCRIPTEN_BINDINGS(typoran_core) {
    emscripten::function("runKvfont", &RunKvfont);
    emscripten::function("characterCount", &CharacterCount);
    emscripten::function("drawCharacters", &DrawCharacters);
    emscripten::function("makeFromDrawn", &MakeFromDrawn);
    emscripten::function("facesOfFile", &FacesOfFile);
}
