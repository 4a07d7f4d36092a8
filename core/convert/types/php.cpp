// PHP: one class per declaration, nested classes ahead of the class using them.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

// The list prefix and suffix are empty, so every array is spelled plain "array" with no element
// type, and an unknown value is "mixed".
constexpr TypeSpelling kSpelling{"mixed", "string", "int", "float", "bool", "array", "", "", true};

// Names PHP refuses for a class, in any letter case.
constexpr std::string_view kClassWordsList[] = {
    "__halt_compiler", "abstract", "and", "array", "as", "bool", "break", "callable", "case", "catch", "class", "clone",
    "const", "continue", "declare", "default", "die", "do", "echo", "else", "elseif", "empty", "enddeclare", "endfor",
    "endforeach", "endif", "endswitch", "endwhile", "enum", "eval", "exit", "extends", "false", "final", "finally",
    "float", "fn", "for", "foreach", "function", "global", "goto", "if", "implements", "include", "include_once",
    "instanceof", "insteadof", "int", "interface", "isset", "iterable", "list", "match", "mixed", "namespace", "never",
    "new", "null", "object", "or", "parent", "print", "private", "protected", "public", "readonly", "require",
    "require_once", "return", "self", "static", "string", "switch", "throw", "trait", "true", "try", "unset", "use",
    "var", "void", "while", "xor", "yield"};
// Compared after ASCII folding, so "Class" and "CLASS" are both caught. The list therefore has to
// stay lower-case.
constexpr KeywordSet kClassWords{kClassWordsList, true};
// Classes and interfaces PHP defines itself (core, standard, SPL, date, json,
// Reflection and the extensions every build carries): a class of the same name
// passes the lint but stops the file from loading. A key like "error" is common.
constexpr std::string_view kBuiltinClassesList[] = {
    "__php_incomplete_class", "allowdynamicproperties", "appenditerator", "argumentcounterror", "arithmeticerror",
    "arrayaccess", "arrayiterator", "arrayobject", "assertionerror", "attribute", "backedenum",
    "badfunctioncallexception", "badmethodcallexception", "cachingiterator", "callbackfilteriterator",
    "closedgeneratorexception", "closure", "compileerror", "countable", "dateinterval", "dateperiod", "datetime",
    "datetimeimmutable", "datetimeinterface", "datetimezone", "deflatecontext", "directory", "directoryiterator",
    "divisionbyzeroerror", "domainexception", "emptyiterator", "error", "errorexception", "exception", "fiber",
    "fibererror", "filesystemiterator", "filteriterator", "generator", "globiterator", "hashcontext",
    "infiniteiterator", "inflatecontext", "internaliterator", "invalidargumentexception", "iterator",
    "iteratoraggregate", "iteratoriterator", "jsonexception", "jsonserializable", "lengthexception", "libxmlerror",
    "limititerator", "logicexception", "multipleiterator", "norewinditerator", "opensslasymmetrickey",
    "opensslcertificate", "opensslcertificatesigningrequest", "outeriterator", "outofboundsexception",
    "outofrangeexception", "overflowexception", "parentiterator", "parseerror", "php_user_filter", "rangeexception",
    "recursivearrayiterator", "recursivecachingiterator", "recursivecallbackfilteriterator",
    "recursivedirectoryiterator", "recursivefilteriterator", "recursiveiterator", "recursiveiteratoriterator",
    "recursiveregexiterator", "recursivetreeiterator", "reflection", "reflectionattribute", "reflectionclass",
    "reflectionclassconstant", "reflectionenum", "reflectionenumbackedcase", "reflectionenumunitcase",
    "reflectionexception", "reflectionextension", "reflectionfiber", "reflectionfunction", "reflectionfunctionabstract",
    "reflectiongenerator", "reflectionintersectiontype", "reflectionmethod", "reflectionnamedtype", "reflectionobject",
    "reflectionparameter", "reflectionproperty", "reflectionreference", "reflectiontype", "reflectionuniontype",
    "reflectionzendextension", "reflector", "regexiterator", "returntypewillchange", "runtimeexception",
    "seekableiterator", "sensitiveparameter", "sensitiveparametervalue", "serializable", "sessionhandler",
    "sessionhandlerinterface", "sessionidinterface", "sessionupdatetimestamphandlerinterface", "sodiumexception",
    "spldoublylinkedlist", "splfileinfo", "splfileobject", "splfixedarray", "splheap", "splmaxheap", "splminheap",
    "splobjectstorage", "splobserver", "splpriorityqueue", "splqueue", "splstack", "splsubject", "spltempfileobject",
    "stdclass", "stringable", "throwable", "traversable", "typeerror", "underflowexception", "unexpectedvalueexception",
    "unhandledmatcherror", "unitenum", "valueerror", "weakmap", "weakreference"};
// Also matched without regard to case, so a key "error" gives the class name "Error", which is
// then written as "Error_".
constexpr KeywordSet kBuiltinClasses{kBuiltinClassesList, true};
// A property may be called anything but $this.
constexpr std::string_view kPropertyWordsList[] = {"this"};
// Matched case-sensitively, so only exactly "this" becomes "this_", while "This" stays as it is.
constexpr KeywordSet kPropertyWords{kPropertyWordsList, false};

std::string child_name(std::string_view, std::string_view key) {
  // Class names for nested declarations: the key is capitalised, then sanitised against both
  // case-insensitive lists. For example, "list" becomes "List_" and "error" becomes "Error_". The
  // first argument is ignored.
  return safe_identifier(capitalize(key), {&kClassWords, false, &kBuiltinClasses});
}

}  // namespace

Result<std::string> write_php(const Document& doc, NodeId root, std::string_view root_name) {
  // PHP refuses a second class whose name differs from the first in case only.
  auto inferred = infer_types(doc, root, root_name, child_name, ascii_folded);
  // When inference fails, its error is returned unchanged and no PHP text is produced.
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  // The opening tag and a blank line come first. append_nested_first then puts an LF before each
  // record's class, and the root's class is written last.
  std::string out = "<?php\n\n";
  append_nested_first(out, model, 0, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    text += "class " + decl.name + "\n{\n";
    // A declaration that is not a record still gets the class header written above, with a single
    // $value property.
    if (!decl.record) {
      text += "    public " + type_expression(doc, decl.value, "", kSpelling) + " $value;\n}\n";
      return;
    }
    // No clash function is given, so property names are compared case-sensitively: "id" and "Id"
    // can stand side by side, while two keys that sanitise alike get _2.
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      // The member's sample value, found by its index within the declaration's value, is the node
      // its type is spelled from.
      NodeId value = doc.child(decl.value, member.index);
      // Only a member that names a declaration directly, with levels 0, uses the class name. An
      // array of records (levels > 0), or a member with no target, is spelled from its value,
      // which gives "array" for any list.
      std::string type = member.target >= 0 && member.levels == 0
                             ? model.declarations[member.target].name
                             : type_expression(doc, value, "", kSpelling);
      if (m > 0) text += '\n';
      // mixed already admits null, and PHP refuses to mark it nullable.
      text += "    public " + type + " $" +
              names.take(safe_identifier(doc.key(decl.value, member.index), {&kPropertyWords})) + ";";
    }
    // The LF follows the last property. A record with no members therefore comes out as an empty
    // body between the braces.
    text += "\n}\n";
  });
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
