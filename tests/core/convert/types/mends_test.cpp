// What the generated code must never do: splice a key into code, lose an
// array level, refer to a type it does not declare, name a type the language
// already uses. And the input rules of the tool screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/convert/types/types.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

std::string generated(TypeLanguage language, std::string_view source, std::string_view root = "Root") {
  auto result = generate_types_from_text(source, language, root);
  EXPECT_TRUE(result.ok()) << source << ": " << (result.ok() ? "" : result.error().message);
  return result.ok() ? result.value() : std::string();
}

// A sample in one language and the whole text it must give.
struct Sample {
  TypeLanguage language;
  const char* source;
  const char* expected;
};

void expect_samples(const std::vector<Sample>& samples) {
  for (const Sample& s : samples) EXPECT_EQ(generated(s.language, s.source), s.expected) << s.source;
}

// Spaces, a leading digit, a keyword, and a quote, line break and backquote:
// identifiers in every language but TypeScript, which quotes the key; string
// literals escape it where a language maps the name back to its key.
TEST(TypeKeys, NeverReachTheCodeRaw) {
  const std::string source = R"({"first name":1,"2fa":2,"class":3,"a\"b\nc`d":4})";
  struct Row {
    TypeLanguage language;
    const char* expected;
  };
  const std::vector<Row> rows{
      {TypeLanguage::TypeScript, R"(export interface Root {
  "first name": number;
  "2fa": number;
  class: number;
  "a\"b\nc`d": number;
})"},
      {TypeLanguage::Php, R"(<?php


class Root
{
    public int $first_name;
    public int $_2fa;
    public int $class;
    public int $a_b_c_d;
}
)"},
      {TypeLanguage::Python, R"(from dataclasses import dataclass
from typing import Any

@dataclass
class Root:
    first_name: int
    _2fa: int
    class_: int
    a_b_c_d: int
)"},
      {TypeLanguage::Go, R"(package main

type Root struct {
	First_name int `json:"first name"`
	X2fa int `json:"2fa"`
	Class int `json:"class"`
	A_b_c_d int `json:"a\"b\nc\x60d"`
}
)"},
      {TypeLanguage::Java, R"(
public class Root {
    private Integer first_name;
    private Integer _2fa;
    private Integer class_;
    private Integer a_b_c_d;
}
)"},
      {TypeLanguage::CSharp, R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Root
{
    [JsonPropertyName("first name")]
    public int First_name { get; set; }
    [JsonPropertyName("2fa")]
    public int _2fa { get; set; }
    [JsonPropertyName("class")]
    public int Class { get; set; }
    [JsonPropertyName("a\"b\nc`d")]
    public int A_b_c_d { get; set; }
}
)"},
      {TypeLanguage::Rust, R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    #[serde(rename = "first name")]
    pub first_name: i64,
    #[serde(rename = "2fa")]
    pub _2fa: i64,
    pub class: i64,
    #[serde(rename = "a\"b\nc`d")]
    pub a_b_c_d: i64,
}
)"},
      {TypeLanguage::Kotlin, R"(data class Root(
    val first_name: Int,
    val _2fa: Int,
    val class_: Int,
    val a_b_c_d: Int
)
)"},
      {TypeLanguage::Swift, R"(struct Root: Codable {
    let first_name: Int
    let _2fa: Int
    let class_: Int
    let a_b_c_d: Int
}
)"},
  };
  for (const auto& row : rows) EXPECT_EQ(generated(row.language, source), row.expected);
}

TEST(TypeKeys, LayoutAndNamingCompile) {
  // Arrays of arrays keep every level and name the element declaration; a
  // scalar declaration that a member names is written; a shape containing
  // itself is a quoted forward reference in Python; a key named like a type
  // the output uses gets its own name; an empty record is no Kotlin data
  // class; a C# property never takes its class's name; Go fields are exported;
  // a Go or Rust struct holds an enclosing struct through a pointer or a box.
  expect_samples({
      {TypeLanguage::TypeScript, R"({"m":[[{"a":1}]],"n":[[[1]]]})",
       R"(export interface RootM {
  a: number;
}

export type RootN = number[];

export interface Root {
  m: RootM[][];
  n: RootN[][];
})"},
      {TypeLanguage::Go, R"({"grid":[[{"a":1}]],"a":[null],"x":{"a":{"b":1}}})",
       R"(package main

type Root struct {
	Grid [][]Grid `json:"grid"`
	A []interface{} `json:"a"`
	X X `json:"x"`
}

type Grid struct {
	A int `json:"a"`
}

type A interface{}

type X struct {
	A A `json:"a"`
}
)"},
      {TypeLanguage::Python, R"({"node":{"child":{"node":{"v":1}},"list":[{"node":{}}]},"e":[]})",
       R"(from dataclasses import dataclass
from typing import List, Any

@dataclass
class Child:
    node: "Node"

@dataclass
class List_:
    node: "Node"

@dataclass
class Node:
    child: Child
    list: List[List_]

@dataclass
class Root:
    node: Node
    e: List[Any]
)"},
      {TypeLanguage::Kotlin, R"({"a":{},"string":{"b":1}})",
       R"(data class Root(
    val a: A,
    val string: String_
)

class A(

)

data class String_(
    val b: Int
)
)"},
      {TypeLanguage::CSharp, R"({"root":1,"Root":{"root":2}})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Root
{
    [JsonPropertyName("root")]
    public int Root_2 { get; set; }
    [JsonPropertyName("Root")]
    public Root Root_3 { get; set; }
}
)"},
      {TypeLanguage::Go, R"({"name":1,"Name":2,"_id":3,"":4})",
       R"(package main

type Root struct {
	Name int `json:"name"`
	Name_2 int `json:"Name"`
	X_id int `json:"_id"`
	X_ int `json:""`
}
)"},
      {TypeLanguage::Rust, R"({"x":{"a":1},"y":[[{"a":2}]],"self":{"type":1}})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub x: X,
    pub y: Vec<Vec<Y>>,
    #[serde(rename = "self")]
    pub self_: Self_,
}

#[derive(Serialize, Deserialize)]
pub struct X {
    pub a: i64,
}

#[derive(Serialize, Deserialize)]
pub struct Y {
    pub a: i64,
}

#[derive(Serialize, Deserialize)]
pub struct Self_ {
    #[serde(rename = "type")]
    pub type_: i64,
}
)"},
      {TypeLanguage::Go, R"({"node":{"child":{"node":{"v":1}},"children":[{"node":{}}]}})",
       R"(package main

type Root struct {
	Node Node `json:"node"`
}

type Node struct {
	Child Child `json:"child"`
	Children []Children `json:"children"`
}

type Child struct {
	Node *Node `json:"node"`
}

type Children struct {
	Node *Node `json:"node"`
}
)"},
      {TypeLanguage::Rust, R"({"node":{"node":{}}})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub node: Node,
}

#[derive(Serialize, Deserialize)]
pub struct Node {
    pub node: Box<Node>,
}
)"},
  });
}

// Names that the language would take for the same one: Kotlin properties
// whose JVM getters match (name/Name; self/Self differ in return type and
// stay), PHP class names that differ in case only; a PHP or C# class never
// takes a name the language or the output already uses. A Go field for a key
// with a comma has no tag, since a tag's name ends at the comma. A Swift
// declaration that contains itself is a class; a Swift null is Any? and an
// array takes its first element's type. Rust's Box stays the standard one.
TEST(TypeKeys, CollisionsCommasAndSelfContainment) {
  expect_samples({
      {TypeLanguage::Kotlin, R"({"name":"a","Name":"b","self":1,"Self":{"x":1},"isOpen":true,"IsOpen":false})",
       R"(data class Root(
    val name: String,
    val Name_2: String,
    val self: Int,
    val Self: Self,
    val isOpen: Boolean,
    val IsOpen: Boolean
)

data class Self(
    val x: Int
)
)"},
      {TypeLanguage::Php, R"({"userName":{"a":1},"username":{"b":2},"USERNAME":{"c":3}})",
       R"(<?php


class UserName
{
    public int $a;
}


class Username_2
{
    public int $b;
}


class USERNAME_3
{
    public int $c;
}

class Root
{
    public UserName $userName;
    public Username_2 $username;
    public USERNAME_3 $USERNAME;
}
)"},
      {TypeLanguage::Php, R"({"error":{"code":1}})",
       R"(<?php


class Error_
{
    public int $code;
}

class Root
{
    public Error_ $error;
}
)"},
      {TypeLanguage::CSharp, R"({"system":{},"jsonPropertyName":1})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class System_
{

}

public class Root
{
    [JsonPropertyName("system")]
    public System_ System { get; set; }
    [JsonPropertyName("jsonPropertyName")]
    public int JsonPropertyName { get; set; }
}
)"},
      {TypeLanguage::Go, R"({"a":1,"a,b":2,"q\"x\\y":3})",
       R"(package main

type Root struct {
	A int `json:"a"`
	A_b int // key "a,b" has a comma, which a json tag cannot hold
	Q_x_y int `json:"q\"x\\y"`
}
)"},
      {TypeLanguage::Swift, R"({"node":{"v":1,"node":{"v":2},"list":[{"node":{}}]},"n":null,"m":[null,1],"k":[1,null]})",
       R"(struct Root: Codable {
    let node: Node
final class Node: Codable {
    let v: Int
    let node: Node
    let list: [List]
struct List: Codable {
    let node: Node
}

}

    let n: Any?
    let m: [Any?]
    let k: [Int]
}
)"},
      {TypeLanguage::Rust, R"({"box":{"box":{}}})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    #[serde(rename = "box")]
    pub box_: Box_,
}

#[derive(Serialize, Deserialize)]
pub struct Box_ {
    #[serde(rename = "box")]
    pub box_: Box<Box_>,
}
)"},
  });
}

TEST(TypeInput, BlankTextIsAnEmptyRecordAndTheRootNameIsKept) {
  EXPECT_EQ(generated(TypeLanguage::TypeScript, " \n\t\u00a0"), "export interface Root {\n\n}");
  EXPECT_EQ(generated(TypeLanguage::TypeScript, "\u00a0{\"a\":{\"b\":1}}\n", " my root"),
            "export interface  my rootA {\n  b: number;\n}\n\nexport interface  my root {\n  a:  my rootA;\n}");
  EXPECT_EQ(generated(TypeLanguage::Go, "[]", ""), "package main\n\ntype  []interface{}\n");
}

TEST(TypeInput, InvalidJsonGivesTheScreenMessageWithItsPosition) {
  auto result = generate_types_from_text("{\n  \"a\": tru\n}", TypeLanguage::Go, "Root");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, "Invalid JSON. Please check your JSON syntax.");
  EXPECT_EQ(result.error().line, 2u);
}

TEST(TypeInput, LanguagesInMenuOrder) {
  std::string ids, labels;
  for (const auto& info : type_languages()) {
    ids += std::string(info.id) + " ";
    labels += std::string(info.label) + " ";
    EXPECT_EQ(find_type_language(info.id), info.language);
  }
  EXPECT_EQ(ids, "typescript php python go java csharp rust kotlin swift ");
  EXPECT_EQ(labels, "TypeScript PHP Python Go Java C# Rust Kotlin Swift ");
  EXPECT_FALSE(find_type_language("TypeScript").has_value());
}

// Nesting depth costs heap, never stack, in every language.
TEST(TypeDepth, DeepArraysAndRecords) {
  const int depth = 100000;
  std::string arrays = "{\"a\":" + std::string(depth, '[') + "1" + std::string(depth, ']') + "}";
  std::string records;
  for (int i = 0; i < depth; ++i) records += "{\"a\":";
  records += "1" + std::string(depth, '}');
  for (const std::string* text : {&arrays, &records}) {
    auto doc = parse_json(*text);
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    for (const auto& info : type_languages()) {
      auto result = generate_types(doc.value(), doc.value().root(), info.language, "Root");
      if (info.language == TypeLanguage::TypeScript && text == &records) {
        // Nested names grow with the depth (RootAAA...): refused, not exhausted.
        EXPECT_FALSE(result.ok());
      } else {
        EXPECT_TRUE(result.ok()) << info.id;
      }
    }
  }
}

// Line separators, bidirectional controls and byte-order marks in keys: each
// literal spells them as escapes in its language's own form.
TEST(TypeKeys, HiddenCharactersAreEscapedInLiterals) {
  const std::string source = "{\"a\\u2028b\\u202ec\\ufeff\":1}";
  const struct {
    TypeLanguage language;
    const char* line;
  } rows[] = {
      {TypeLanguage::TypeScript, R"("a\u2028b\u202ec\ufeff": number;)"},
      {TypeLanguage::CSharp, R"([JsonPropertyName("a\u2028b\u202ec\ufeff")])"},
      {TypeLanguage::Rust, R"(#[serde(rename = "a\u{2028}b\u{202e}c\u{feff}")])"},
      {TypeLanguage::Go, R"(A_b_c_ int `json:"a\u2028b\u202ec\ufeff"`)"},
  };
  for (const auto& row : rows) {
    const std::string text = generated(row.language, source);
    EXPECT_NE(text.find(row.line), std::string::npos) << text;
  }
}

// Java: the import of List stands once, before every class.
TEST(TypeKeys, JavaImportsAtTheTop) {
  const std::string java = generated(TypeLanguage::Java, R"({"a":{"xs":[1]},"b":{"ys":[{"z":[2]}]}})");
  EXPECT_EQ(java.rfind("import java.util.List;\n\n", 0), 0u) << java;
  EXPECT_EQ(java.find("import", 1), std::string::npos) << java;
}

}  // namespace
}  // namespace quillon
