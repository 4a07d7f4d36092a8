// The examples of the type generator, in every language, as exact outputs.
// Member lines and declaration forms are those of the desktop screen; where a
// language needs more to compile (imports, renames, placement) it is here too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/convert/types/types.h"

namespace quillon {
namespace {

struct Case {
  const char* source;
  const char* expected;
};

void expect_cases(TypeLanguage language, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    auto generated = generate_types_from_text(c.source, language, "Root");
    ASSERT_TRUE(generated.ok()) << c.source << ": " << generated.error().message;
    EXPECT_EQ(generated.value(), c.expected) << "source: " << c.source;
  }
}

TEST(TypeExamples, TypeScript) {
  expect_cases(TypeLanguage::TypeScript, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(export interface RootAddress {
  city: string;
}

export interface Root {
  name: string;
  age: number;
  tags: string[];
  address: RootAddress;
  nick?: null;
})"},
      {R"({"a":{"b":{"c":1}}})",
       R"(export interface RootAB {
  c: number;
}

export interface RootA {
  b: RootAB;
}

export interface Root {
  a: RootA;
})"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(export interface Root {
  id: number;
})"},
      {R"([1,2])",
       R"(export type Root = number[];)"},
      {R"(5)",
       R"(export type Root = number;)"},
      {R"(null)",
       R"(export type Root = null;)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(export interface RootUserAddress {
  x: number;
}

export interface RootUser {
  address: RootUserAddress;
}

export interface RootCompanyAddress {
  y: number;
}

export interface RootCompany {
  address: RootCompanyAddress;
}

export interface Root {
  user: RootUser;
  company: RootCompany;
})"},
      {R"({"userName":"a"})",
       R"(export interface Root {
  userName: string;
})"},
      {R"({"items":[{"id":1}]})",
       R"(export interface RootItems {
  id: number;
}

export interface Root {
  items: RootItems[];
})"},
  });
}

TEST(TypeExamples, Php) {
  expect_cases(TypeLanguage::Php, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(<?php


class Address
{
    public string $city;
}

class Root
{
    public string $name;
    public int $age;
    public array $tags;
    public Address $address;
    public mixed $nick;
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(<?php


class B
{
    public int $c;
}

class A
{
    public B $b;
}

class Root
{
    public A $a;
}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(<?php


class Root
{
    public int $id;
}
)"},
      {R"([1,2])",
       R"(<?php

class Root
{
    public array $value;
}
)"},
      {R"(5)",
       R"(<?php

class Root
{
    public int $value;
}
)"},
      {R"(null)",
       R"(<?php

class Root
{
    public mixed $value;
}
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(<?php


class Address
{
    public int $x;
}

class User
{
    public Address $address;
}


class Company
{
    public Address $address;
}

class Root
{
    public User $user;
    public Company $company;
}
)"},
      {R"({"userName":"a"})",
       R"(<?php


class Root
{
    public string $userName;
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(<?php


class Items
{
    public int $id;
}

class Root
{
    public array $items;
}
)"},
  });
}

TEST(TypeExamples, Python) {
  expect_cases(TypeLanguage::Python, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(from dataclasses import dataclass
from typing import List, Optional, Any

@dataclass
class Address:
    city: str

@dataclass
class Root:
    name: str
    age: int
    tags: List[str]
    address: Address
    nick: Optional[Optional[Any]]
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(from dataclasses import dataclass
from typing import Any

@dataclass
class B:
    c: int

@dataclass
class A:
    b: B

@dataclass
class Root:
    a: A
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(from dataclasses import dataclass
from typing import Any

@dataclass
class Root:
    id: int
)"},
      {R"([1,2])",
       R"(from typing import Any, List

Root = List[int]
)"},
      {R"(5)",
       R"(from typing import Any

Root = int
)"},
      {R"(null)",
       R"(from typing import Any, Optional

Root = Optional[Any]
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(from dataclasses import dataclass
from typing import Any

@dataclass
class Address:
    x: int

@dataclass
class User:
    address: Address

@dataclass
class Company:
    address: Address

@dataclass
class Root:
    user: User
    company: Company
)"},
      {R"({"userName":"a"})",
       R"(from dataclasses import dataclass
from typing import Any

@dataclass
class Root:
    userName: str
)"},
      {R"({"items":[{"id":1}]})",
       R"(from dataclasses import dataclass
from typing import List

@dataclass
class Items:
    id: int

@dataclass
class Root:
    items: List[Items]
)"},
  });
}

TEST(TypeExamples, Go) {
  expect_cases(TypeLanguage::Go, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(package main

type Root struct {
	Name string `json:"name"`
	Age int `json:"age"`
	Tags []string `json:"tags"`
	Address Address `json:"address"`
	Nick interface{} `json:"nick"`
}

type Address struct {
	City string `json:"city"`
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(package main

type Root struct {
	A A `json:"a"`
}

type A struct {
	B B `json:"b"`
}

type B struct {
	C int `json:"c"`
}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(package main

type Root struct {
	Id int `json:"id"`
}
)"},
      {R"([1,2])",
       R"(package main

type Root []int
)"},
      {R"(5)",
       R"(package main

type Root int
)"},
      {R"(null)",
       R"(package main

type Root interface{}
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(package main

type Root struct {
	User User `json:"user"`
	Company Company `json:"company"`
}

type User struct {
	Address Address `json:"address"`
}

type Address struct {
	X int `json:"x"`
}

type Company struct {
	Address Address `json:"address"`
}
)"},
      {R"({"userName":"a"})",
       R"(package main

type Root struct {
	UserName string `json:"userName"`
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(package main

type Root struct {
	Items []Items `json:"items"`
}

type Items struct {
	Id int `json:"id"`
}
)"},
  });
}

TEST(TypeExamples, Java) {
  expect_cases(TypeLanguage::Java, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(
public class Address {
    private String city;
}

import java.util.List;

public class Root {
    private String name;
    private Integer age;
    private List<String> tags;
    private Address address;
    private Object nick;
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(
public class B {
    private Integer c;
}

public class A {
    private B b;
}

public class Root {
    private A a;
}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(
public class Root {
    private Integer id;
}
)"},
      {R"([1,2])",
       R"(import java.util.List;

public class Root {
    private List<Integer> value;
}
)"},
      {R"(5)",
       R"(public class Root {
    private Integer value;
}
)"},
      {R"(null)",
       R"(public class Root {
    private Object value;
}
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(
public class Address {
    private Integer x;
}

public class User {
    private Address address;
}


public class Company {
    private Address address;
}

public class Root {
    private User user;
    private Company company;
}
)"},
      {R"({"userName":"a"})",
       R"(
public class Root {
    private String userName;
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(
public class Items {
    private Integer id;
}

import java.util.List;

public class Root {
    private List<Items> items;
}
)"},
  });
}

TEST(TypeExamples, CSharp) {
  expect_cases(TypeLanguage::CSharp, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Address
{
    [JsonPropertyName("city")]
    public string City { get; set; }
}

public class Root
{
    [JsonPropertyName("name")]
    public string Name { get; set; }
    [JsonPropertyName("age")]
    public int Age { get; set; }
    [JsonPropertyName("tags")]
    public List<string> Tags { get; set; }
    [JsonPropertyName("address")]
    public Address Address { get; set; }
    [JsonPropertyName("nick")]
    public object? Nick { get; set; }
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class B
{
    [JsonPropertyName("c")]
    public int C { get; set; }
}

public class A
{
    [JsonPropertyName("b")]
    public B B { get; set; }
}

public class Root
{
    [JsonPropertyName("a")]
    public A A { get; set; }
}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Root
{
    [JsonPropertyName("id")]
    public int Id { get; set; }
}
)"},
      {R"([1,2])",
       R"(using System.Collections.Generic;

public class Root
{
    public List<int> Value { get; set; }
}
)"},
      {R"(5)",
       R"(public class Root
{
    public int Value { get; set; }
}
)"},
      {R"(null)",
       R"(public class Root
{
    public object? Value { get; set; }
}
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Address
{
    [JsonPropertyName("x")]
    public int X { get; set; }
}

public class User
{
    [JsonPropertyName("address")]
    public Address Address { get; set; }
}


public class Company
{
    [JsonPropertyName("address")]
    public Address Address { get; set; }
}

public class Root
{
    [JsonPropertyName("user")]
    public User User { get; set; }
    [JsonPropertyName("company")]
    public Company Company { get; set; }
}
)"},
      {R"({"userName":"a"})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Root
{
    [JsonPropertyName("userName")]
    public string UserName { get; set; }
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(using System.Collections.Generic;
using System.Text.Json.Serialization;


public class Items
{
    [JsonPropertyName("id")]
    public int Id { get; set; }
}

public class Root
{
    [JsonPropertyName("items")]
    public List<Items> Items { get; set; }
}
)"},
  });
}

TEST(TypeExamples, Rust) {
  expect_cases(TypeLanguage::Rust, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub name: String,
    pub age: i64,
    pub tags: Vec<String>,
    pub address: Address,
    pub nick: Option<serde_json::Value>,
}

#[derive(Serialize, Deserialize)]
pub struct Address {
    pub city: String,
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub a: A,
}

#[derive(Serialize, Deserialize)]
pub struct A {
    pub b: B,
}

#[derive(Serialize, Deserialize)]
pub struct B {
    pub c: i64,
}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub id: i64,
}
)"},
      {R"([1,2])",
       R"(use serde::{Serialize, Deserialize};

pub type Root = Vec<i64>;
)"},
      {R"(5)",
       R"(use serde::{Serialize, Deserialize};

pub type Root = i64;
)"},
      {R"(null)",
       R"(use serde::{Serialize, Deserialize};

pub type Root = Option<serde_json::Value>;
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub user: User,
    pub company: Company,
}

#[derive(Serialize, Deserialize)]
pub struct User {
    pub address: Address,
}

#[derive(Serialize, Deserialize)]
pub struct Address {
    pub x: i64,
}

#[derive(Serialize, Deserialize)]
pub struct Company {
    pub address: Address,
}
)"},
      {R"({"userName":"a"})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    #[serde(rename = "userName")]
    pub user_name: String,
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(use serde::{Serialize, Deserialize};

#[derive(Serialize, Deserialize)]
pub struct Root {
    pub items: Vec<Items>,
}

#[derive(Serialize, Deserialize)]
pub struct Items {
    pub id: i64,
}
)"},
  });
}

TEST(TypeExamples, Kotlin) {
  expect_cases(TypeLanguage::Kotlin, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(data class Root(
    val name: String,
    val age: Int,
    val tags: List<String>,
    val address: Address,
    val nick: Any?
)

data class Address(
    val city: String
)
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(data class Root(
    val a: A
)

data class A(
    val b: B
)

data class B(
    val c: Int
)
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(data class Root(
    val id: Int
)
)"},
      {R"([1,2])",
       R"(typealias Root = List<Int>
)"},
      {R"(5)",
       R"(typealias Root = Int
)"},
      {R"(null)",
       R"(typealias Root = Any?
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(data class Root(
    val user: User,
    val company: Company
)

data class User(
    val address: Address
)

data class Address(
    val x: Int
)

data class Company(
    val address: Address
)
)"},
      {R"({"userName":"a"})",
       R"(data class Root(
    val userName: String
)
)"},
      {R"({"items":[{"id":1}]})",
       R"(data class Root(
    val items: List<Items>
)

data class Items(
    val id: Int
)
)"},
  });
}

TEST(TypeExamples, Swift) {
  expect_cases(TypeLanguage::Swift, {
      {R"({"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null})",
       R"(struct Root: Codable {
    let name: String
    let age: Int
    let tags: [String]
    let address: Address
struct Address: Codable {
    let city: String
}

    let nick: Any?
}
)"},
      {R"({"a":{"b":{"c":1}}})",
       R"(struct Root: Codable {
    let a: A
struct A: Codable {
    let b: B
struct B: Codable {
    let c: Int
}

}

}
)"},
      {R"([{"id":1},{"id":"x","extra":true}])",
       R"(struct Root: Codable {
    let id: Int
}
)"},
      {R"([1,2])",
       R"(typealias Root = [Int]
)"},
      {R"(5)",
       R"(typealias Root = Int
)"},
      {R"(null)",
       R"(typealias Root = Any?
)"},
      {R"({"user":{"address":{"x":1}},"company":{"address":{"y":2}}})",
       R"(struct Root: Codable {
    let user: User
struct User: Codable {
    let address: Address
struct Address: Codable {
    let x: Int
}

}

    let company: Company
struct Company: Codable {
    let address: User.Address
}

}
)"},
      {R"({"userName":"a"})",
       R"(struct Root: Codable {
    let userName: String
}
)"},
      {R"({"items":[{"id":1}]})",
       R"(struct Root: Codable {
    let items: [Items]
struct Items: Codable {
    let id: Int
}

}
)"},
  });
}

}  // namespace
}  // namespace quillon
