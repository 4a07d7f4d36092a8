// Writes a varied set of documents as YAML and TOML and reads them back with
// other parsers (python3-yaml, Python's tomllib): the data must come back
// unchanged wherever the format can hold it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/core/convert/convert_test_util.h"

namespace quillon::test {
namespace {

// Documents for both formats: object roots, no nulls.
const std::vector<std::string> kShared = {
    R"({"name":"Quillon","tags":["json","yaml"],"nested":{"a":{"b":{"c":[1,2.5,-3]}}},"empty_obj":{},"empty_arr":[],"flag":true,"disabled":false})",
    R"({"text":"line one\nline two","trailing":"ends with break\n","indented":"  starts with spaces\nand more","blank_lines":"\n\nafter blanks\n\nx","unicode":"café ☺ 😀","colon":"a: b","hash":"x #y","lead":" lead","trail":"trail ","empty":"","dash":"- item","star":"*ref","amp":"&x","brackets":"[x]","braces":"{x}","pct":"%x","at":"@x","tick":"`x","apos":"'x","gt":"> x","bar":"| x","q":"? x","ends_colon":"x:","dots":"...","dashes":"--- x","tilde":"~","nul":"null","merge":"<<"})",
    R"({"list":[{"a":1,"b":[{"c":"d"},[1,[2,[3]]]]},{"e":{}},[],[[]],{"f":[]}],"matrix":[[1,2],[3,4]]})",
    R"({"weird keys":{"a: b":1,"- x":2,"":3,"q\"k":4,"back\\slash":5,"tab\tkey":6,"nl\nkey":7,"#hash":8,"ünï":9,"sp ace":10," lead":11,"<<":12,"[k]":13}})",
    R"({"numbers":{"big":12345678901234567890,"small":1e-7,"huge":1e21,"neg":-0.5,"zero":0,"int":42}})",
    R"({"control":"bell\u0007del\u007f","crlf":"a\r\nb","multi_trailing":"x\n\n","ls":"a\u2028b","bom":"\ufeffx","c1":"\u0085"})",
    R"({"deep":[{"x":[{"y":[{"z":"bottom\nline"}]}]}],"strs":["- a","b: c",""," ","\n"]})",
};

// YAML also holds nulls and any root.
const std::vector<std::string> kYamlOnly = {
    R"([null,{"a":null},"x",[null],{"b":{"c":null}}])",
    R"("top string\nwith a break")",
    R"("  top string with leading spaces\nx")",
    R"(5)",
    R"([])",
    R"([{"a":"x\ny"},"m\nn",[["p\nq"]]])",
};

// TOML also holds strings with quotes, backslashes and control characters exactly.
const std::vector<std::string> kTomlOnly = {
    R"({"quote":"say \"hi\"","path":"C:\\dir\\","mixed":"a\"b\\c\nd","ctl":"\u0001\u001f\t","lead_nl":"\nx","cr":"a\rb","crlf":"a\r\nb","end_quote":"x\""})",
    R"({"arr_of_objs":[{"a":{"b":{"c":1}}},{"d":[{"e":"f"}]}],"mixed":[1,"two",{"three":3},[4]]})",
};

// The script prints `SKIP` and exits 0 when `tomllib` or `yaml` is missing. It reads each written
// file with `newline=''`, so `\r` characters reach the parser unchanged, and compares the result
// with the `.json` file of the same base name. The extra resolver reads exponent forms such as
// `1e+21` as floats, and `keys_as_text` turns non-string keys into their JSON text before
// comparing.
const char* kChecker = R"PY(
import json, re, sys
try:
    import tomllib, yaml
except ImportError:
    print('SKIP')
    sys.exit(0)

class Loader(yaml.SafeLoader):
    pass
# YAML 1.2 floats such as 1e+21 (the 1.1 resolver wants a decimal point).
Loader.add_implicit_resolver('tag:yaml.org,2002:float',
    re.compile(r'^[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?$'), list('-+0123456789.'))

def keys_as_text(v):
    if isinstance(v, dict):
        return {(k if isinstance(k, str) else json.dumps(k)): keys_as_text(x) for k, x in v.items()}
    if isinstance(v, list):
        return [keys_as_text(x) for x in v]
    return v

failures = 0
for path in sys.argv[1:]:
    kind = path.rsplit('.', 1)[1]
    expected = json.load(open(path.rsplit('.', 1)[0] + '.json', encoding='utf-8'))
    text = open(path, encoding='utf-8', newline='').read()
    try:
        got = keys_as_text(yaml.load(text, Loader=Loader)) if kind == 'yaml' else tomllib.loads(text)
    except Exception as e:
        print(f'{path}: does not parse: {e}\n{text}')
        failures += 1
        continue
    if got != expected:
        print(f'{path}: reads back changed\n got:      {got!r}\n expected: {expected!r}\n{text}')
        failures += 1
sys.exit(1 if failures else 0)
)PY";

// The checker's report: empty when every file read back unchanged, "SKIP"
// when the parsers are missing.
std::string run(const std::string& command) {
  // The checker prints nothing on success, so any output, including Python's own errors merged in
  // by the caller, becomes the failure report.
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "popen failed";
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  // A non-zero exit with no output means the script itself never ran.
  if (status != 0 && output.empty()) return "the checker failed (is python3 installed?)";
  return output;
}

TEST(RoundTrip, YamlAndTomlReadBackWithOtherParsers) {
  // `mkdtemp` replaces the `XXXXXX` in place, so the array then holds the directory's path.
  char dir_template[] = "/tmp/quillon-roundtrip-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  std::vector<std::string> files;
  int index = 0;
  // Each document gets `docN.json` plus the requested `.yaml` or `.toml` export, written in binary
  // mode so line breaks reach the checker exactly; the checker finds the expected JSON by
  // stripping the extension.
  const auto add = [&](const std::string& json, bool yaml, bool toml) {
    const std::string base = dir + "/doc" + std::to_string(index++);
    std::ofstream(base + ".json", std::ios::binary) << json;
    if (yaml) {
      std::ofstream(base + ".yaml", std::ios::binary) << exported(ExportFormat::Yaml, json);
      files.push_back(base + ".yaml");
    }
    if (toml) {
      std::ofstream(base + ".toml", std::ios::binary) << exported(ExportFormat::Toml, json);
      files.push_back(base + ".toml");
    }
  };
  for (const auto& json : kShared) add(json, true, true);
  // YAML-only documents carry nulls and non-object roots, which TOML cannot hold.
  for (const auto& json : kYamlOnly) add(json, true, false);
  // TOML-only documents carry exact quotes, backslashes and control characters.
  for (const auto& json : kTomlOnly) add(json, false, true);
  std::ofstream(dir + "/check.py") << kChecker;

  std::string command = "python3 " + dir + "/check.py";
  for (const auto& f : files) command += " " + f;
  // `"2>&1"` merges Python's error output into the report shown on failure.
  const std::string failures = run(command + " 2>&1");
  // The directory is removed before any skip or expectation, so it is gone whatever the outcome.
  std::system(("rm -rf " + dir).c_str());
  // `print` adds the line break to `"SKIP"`.
  if (failures == "SKIP\n") GTEST_SKIP() << "python3 with yaml and tomllib is not available";
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace quillon::test
