// The core's entry points (web/core/WebCore.h) as the JavaScript module's
// functions: arrays of strings and JSON texts in, plain objects out, bytes
// as Uint8Array copied out of and into the module's memory.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "web/core/WebCore.h"

namespace {

using emscripten::val;

std::vector<std::string> Strings(const val& array) { return emscripten::vecFromJSArray<std::string>(array); }

val StringArray(const std::vector<std::string>& strings) {
    val array = val::array();
    for (const std::string& text : strings) array.call<void>("push", text);
    return array;
}

val ResultObject(const typoran::web::CommandResult& result) {
    val object = val::object();
    object.set("status", result.status);
    object.set("out", result.out);
    object.set("err", result.err);
    object.set("value", result.value);
    return object;
}

// {status, out, err, value}: kvfont ARGS... as the command line runs it.
val RunKvfont(val args) { return ResultObject(typoran::web::RunKvfont(Strings(args))); }

// {status, out, err, value}: the value (JSON) of kvfont ARGS..., printed nothing.
val RunKvfontForValue(val args) { return ResultObject(typoran::web::RunKvfontForValue(Strings(args))); }

// {args, words} (the arguments after the command, and kvfont's whole
// command line as shell words) or {err}: the command line of a request.
val CommandLine(std::string command, std::string requestJson) {
    const auto args = typoran::web::RequestArguments(command, requestJson);
    val object = val::object();
    if (!args) {
        object.set("err", args.failure().message);
        return object;
    }
    std::vector<std::string> whole{"kvfont", command};
    whole.insert(whole.end(), args->begin(), args->end());
    object.set("args", StringArray(*args));
    object.set("words", StringArray(typoran::web::ShellWords(whole)));
    return object;
}

// {args} or {err}: the make arguments of a preview of a make request.
val PreviewArguments(std::string requestJson, val codePoints, std::string fontOutput) {
    const auto args =
        typoran::web::PreviewArguments(requestJson, emscripten::vecFromJSArray<std::uint32_t>(codePoints), fontOutput);
    val object = val::object();
    if (args)
        object.set("args", StringArray(*args));
    else
        object.set("err", args.failure().message);
    return object;
}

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

// {status, out, err, value}: the make command finished from the records,
// its report the value.
val MakeFromDrawn(val makeArgs, val records) {
    std::vector<std::uint8_t> bytes(records["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", records);
    return ResultObject(typoran::web::MakeFromDrawn(Strings(makeArgs), bytes));
}

// {json} or {err}: the review of a made font file.
val ReviewGlyphs(val makeArgs, std::string fontPath) {
    const auto review = typoran::web::ReviewGlyphs(Strings(makeArgs), fontPath);
    val object = val::object();
    if (review)
        object.set("json", *review);
    else
        object.set("err", review.failure().message);
    return object;
}

// {json, coverage: Uint8Array} or {err}: one cell judged, and its outline.
val JudgeGlyph(val makeArgs, std::uint32_t codePoint, val cell, int shiftX, int shiftY) {
    std::vector<std::uint8_t> bytes(cell["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", cell);
    const auto judged = typoran::web::JudgeGlyph(Strings(makeArgs), codePoint, bytes, shiftX, shiftY);
    val object = val::object();
    if (!judged) {
        object.set("err", judged.failure().message);
        return object;
    }
    object.set("json", judged->json);
    const val view(emscripten::typed_memory_view(judged->coverage.size(), judged->coverage.data()));
    object.set("coverage", view.call<val>("slice"));
    return object;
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
    emscripten::function("runKvfontForValue", &RunKvfontForValue);
    emscripten::function("commandLine", &CommandLine);
    emscripten::function("previewArguments", &PreviewArguments);
    emscripten::function("characterCount", &CharacterCount);
    emscripten::function("drawCharacters", &DrawCharacters);
    emscripten::function("makeFromDrawn", &MakeFromDrawn);
    emscripten::function("facesOfFile", &FacesOfFile);
    emscripten::function("reviewGlyphs", &ReviewGlyphs);
    emscripten::function("judgeGlyph", &JudgeGlyph);
}
