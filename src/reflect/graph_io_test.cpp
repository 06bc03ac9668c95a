#include "reflect/graph_io.h"

#include <gtest/gtest.h>

#include <random>

#include "reflect/test_classes.h"

namespace ZeltUtility::testing {
namespace {

// A root with two children that share a template and a name set, link back to the
// root, and share a copy-on-write history.
std::shared_ptr<Node> SampleGraph() {
  auto root = std::make_shared<Node>("root");
  root->Rate = -5;
  root->Coefficient = 0.25f;
  root->MaxRounds = 9;
  root->Weights.Set("a", 1);
  root->Weights.Set("b", 2);
  root->Weights.Remove("a");
  root->Weights.Set("c", 3);  // takes a's slot: order c, b
  root->Predictions.Set("0", std::nullopt);
  root->Predictions.Set("1", 42);
  auto tmpl = std::make_shared<SpecialNode>("tmpl");
  tmpl->Extra = "template";
  auto names = std::make_shared<OrderedSet<std::string>>(OrderedSet<std::string>{"Rate", "Tags"});
  for (const char* id : {"a", "b"}) {
    auto child = std::make_shared<SpecialNode>(id);
    child->Parent = root;
    child->Template = tmpl;
    child->Names = names;
    child->Tags = {id, "x"};
    child->History = root->History;
    root->Children.push_back(child);
  }
  root->History.Mutable().assign({1, 2, 3});
  root->Children[0]->History = root->History;
  root->Children[1]->History = root->History;
  return root;
}

TEST(Graph, RoundTripKeepsValuesClassesAndIdentity) {
  auto root = SampleGraph();
  std::string bytes = WriteGraph(*root);
  auto back = ReadGraph<Node>(bytes, TestRegistry());

  EXPECT_EQ(PropertiesToJson(*back), PropertiesToJson(*root));
  EXPECT_EQ(back->Weights.Keys(), (std::vector<std::string>{"c", "b"}));
  ASSERT_EQ(back->Children.size(), 2u);
  auto a = std::dynamic_pointer_cast<SpecialNode>(back->Children[0]);
  auto b = std::dynamic_pointer_cast<SpecialNode>(back->Children[1]);
  ASSERT_TRUE(a && b) << "concrete classes are restored";
  EXPECT_EQ(a->Parent.lock(), back) << "back references point into the restored graph";
  EXPECT_EQ(a->Template, b->Template) << "shared objects stay shared";
  EXPECT_EQ(std::dynamic_pointer_cast<SpecialNode>(a->Template)->Extra, "template");
  EXPECT_EQ(a->Names, b->Names) << "shared plain values stay shared";
  EXPECT_EQ(a->History.Shared(), back->History.Shared()) << "copy-on-write values stay shared";
  EXPECT_EQ(*a->History, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(WriteGraph(*back), bytes) << "writing the restored graph gives the same bytes";
}

TEST(Graph, RejectsWhatIsNotAValidGraph) {
  std::string good = WriteGraph(*SampleGraph());
  struct Case {
    std::string name;
    std::string bytes;
    std::string message;
  };
  std::string badClass = good;
  badClass.replace(badClass.find("Test.Node"), 9, "Test.Nope");
  std::string header = good;
  header[0] = 'X';
  for (const Case& c : std::vector<Case>{
           {"empty", "", "unexpected end"},
           {"bad header", header, "bad header"},
           {"unregistered class", badClass, "Test.Nope is not registered"},
           {"trailing bytes", good + "x", "trailing bytes"},
       }) {
    try {
      ReadGraph<Node>(c.bytes, TestRegistry());
      ADD_FAILURE() << c.name;
    } catch (const GraphError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
  Other o;
  o.Value = 4;
  try {
    ReadGraph<Node>(WriteGraph(o), TestRegistry());
    ADD_FAILURE() << "an object of another kind was accepted";
  } catch (const GraphError& e) {
    EXPECT_NE(std::string(e.what()).find("Test.Other where another kind"), std::string::npos);
  }
}

TEST(Graph, EveryTruncationAndBitFlipFailsCleanly) {
  std::string good = WriteGraph(*SampleGraph());
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_THROW(ReadGraph<Node>(std::string_view(good).substr(0, n), TestRegistry()), GraphError)
        << "truncated to " << n;
  }
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::string bad = good;
    bad[rng() % bad.size()] ^= static_cast<char>(1 << (rng() % 8));
    try {
      ReadGraph<Node>(bad, TestRegistry());  // may succeed with other values
    } catch (const GraphError&) {
    }
  }
}

// Strings are tested for UTF-8 a word at a time while they are ASCII: every sequence,
// valid or not, must get the same answer at every place in and across those words.
TEST(Graph, StringsAreCheckedForUtf8AtEveryPosition) {
  struct Sequence {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const std::vector<Sequence> sequences = {
      {"ASCII", "a", true},
      {"two bytes", "\xC3\xA9", true},
      {"three bytes", "\xE2\x82\xAC", true},
      {"four bytes", "\xF0\x90\x8D\x88", true},
      {"last code point", "\xF4\x8F\xBF\xBF", true},
      {"just below the surrogates", "\xED\x9F\xBF", true},
      {"just above the surrogates", "\xEE\x80\x80", true},
      {"DEL", "\x7F", true},
      {"lone continuation byte", "\x80", false},
      {"overlong two bytes", "\xC0\x80", false},
      {"overlong two bytes, highest", "\xC1\xBF", false},
      {"overlong three bytes", "\xE0\x9F\xBF", false},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"five-byte form", "\xF8\x88\x80\x80\x80", false},
      {"0xFF", "\xFF", false},
      {"two-byte start, ASCII after", "\xC3" "a", false},
      {"three-byte start, one continuation", "\xE2\x82", false},
      {"four-byte start, two continuations", "\xF0\x90\x8D", false},
  };
  const auto read = [](const std::string& text) {
    std::string bytes = std::string("KELOGRPH\x02", 9);
    for (uint64_t n = text.size(); ; n >>= 7) {  // the length as a varint
      bytes.push_back(static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
      if (n < 0x80) break;
    }
    GraphReader reader(bytes += text, TestRegistry());
    return reader.ReadString();
  };
  // ASCII before (every position in a word, and past one) and after (none, which makes
  // an incomplete sequence end the string, or enough to fill the word and the next).
  for (const Sequence& seq : sequences) {
    for (size_t before = 0; before <= 17; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{3}, size_t{7}, size_t{8}, size_t{12}}) {
        const std::string text = std::string(before, 'x') + seq.bytes + std::string(after, 'y');
        if (seq.valid) {
          EXPECT_EQ(read(text), text) << seq.name << " after " << before << ", before " << after;
        } else {
          EXPECT_THROW(read(text), GraphError) << seq.name << " after " << before << ", before " << after;
        }
      }
    }
  }
  // A valid sequence anywhere does not hide an invalid one later in the same or a later word.
  for (size_t at = 0; at < 24; ++at) {
    std::string text = "\xC3\xA9" + std::string(24, 'z');
    text[2 + at] = '\x80';
    EXPECT_THROW(read(text), GraphError) << at;
  }
}

// Integers are decoded one way away from the end of the data and another (checked byte by
// byte) near it: every length, the overlong forms and the faults must come out the same.
TEST(Graph, IntegersReadTheSameAtTheEndOfTheDataAndAwayFromIt) {
  struct Case {
    std::string name;
    std::string varint;  // as written, without the header
    bool int32;          // read as ReadInt32, else as ReadUInt
    uint64_t value;      // ReadUInt's, or the int32's bits
    std::string fault;   // empty when it reads
    size_t used = 0;     // the bytes read before the fault; 0: the whole varint
  };
  const auto bytesOf = [](std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
  };
  std::vector<Case> cases;
  for (int length = 1; length <= 10; ++length) {  // the largest value of each length
    const uint64_t v = length == 10 ? ~0ull : (1ull << (7 * length)) - 1;
    std::string w;
    GraphWriter writer(w);
    writer.WriteUInt(v);
    cases.push_back({"uint of " + std::to_string(length) + " bytes", w.substr(9), false, v, ""});
  }
  for (int64_t v : {0ll, -1ll, 63ll, -64ll, 64ll, 8191ll, -8192ll, 8192ll, 1048575ll, -1048576ll,
                    134217727ll, -134217728ll, 134217728ll, 2147483647ll, -2147483648ll}) {
    std::string w;
    GraphWriter writer(w);
    writer.WriteInt(v);
    cases.push_back({"int32 " + std::to_string(v), w.substr(9), true, static_cast<uint32_t>(v), ""});
  }
  for (int64_t v : {2147483648ll, -2147483649ll, 1ll << 40}) {
    std::string w;
    GraphWriter writer(w);
    writer.WriteInt(v);
    cases.push_back({"int32 " + std::to_string(v), w.substr(9), true, 0, "integer out of range"});
  }
  cases.push_back({"overlong int32 zero", bytesOf({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), true, 0, ""});
  cases.push_back({"overlong uint one", bytesOf({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), false, 1, ""});
  cases.push_back({"uint past 64 bits", bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}), false, 0,
                   "integer too large"});
  cases.push_back({"uint of 11 bytes", std::string(10, '\x80') + '\x00', false, 0, "integer too large", 10});
  std::string header;
  GraphWriter{header};
  for (const Case& c : cases)
    for (size_t padding : {0, 1, 4, 16}) {
      // The padding follows the value: the reader must stop at the value's end either way.
      const std::string bytes = header + c.varint + std::string(padding, '\x7F');
      GraphReader reader(bytes, TestRegistry());
      const std::string where = c.name + " with " + std::to_string(padding) + " bytes after it";
      try {
        const uint64_t got = c.int32 ? static_cast<uint32_t>(reader.ReadInt32()) : reader.ReadUInt();
        EXPECT_TRUE(c.fault.empty()) << where << ": read " << got;
        EXPECT_EQ(got, c.value) << where;
        EXPECT_EQ(reader.Remaining(), padding) << where;
      } catch (const GraphError& e) {
        // Faults name the byte after the last one read, wherever the value stands.
        const std::string expected = "object graph: " + c.fault + " at byte " +
                                     std::to_string(header.size() + (c.used ? c.used : c.varint.size()));
        EXPECT_EQ(e.what(), expected) << where;
      }
    }
}

TEST(Graph, HugeCountsAreBoundedByTheInput) {
  // A vector property announcing 2^40 elements must fail at once, not allocate.
  std::string bytes = WriteGraph(Node("x"));
  std::string crafted = bytes.substr(0, bytes.find("IsSuccess") + 9);
  // ID property: length 6, string of announced length 2^40.
  crafted += std::string("\x06\x00\x00\x00", 4);
  crafted += std::string("\x80\x80\x80\x80\x80\x20", 6);
  EXPECT_THROW(ReadGraph<Node>(crafted, TestRegistry()), GraphError);
}

// Where a container's next insertion lands depends on its free slots: a restored
// container must put it where the original does.
TEST(Graph, OrderedContainersKeepTheirFreeSlots) {
  Node node("n");
  for (const char* k : {"a", "b", "c", "d"}) {
    node.Weights.Set(k, 1);
    node.Seen.Add(k);
  }
  node.Weights.Remove("b");
  node.Weights.Remove("d");  // reused first: d's slot, then b's
  node.Seen.Remove("a");
  auto back = ReadGraph<Node>(WriteGraph(node), TestRegistry());
  for (auto* n : {&node, back.get()}) {
    n->Weights.Set("x", 2);
    n->Weights.Set("y", 3);
    n->Weights.Set("z", 4);
    n->Seen.Add("w");
  }
  EXPECT_EQ(back->Weights.Keys(), node.Weights.Keys());
  EXPECT_EQ(back->Weights.Keys(), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
  EXPECT_EQ(back->Seen.Items(), node.Seen.Items());
  EXPECT_EQ(back->Seen.Items(), (std::vector<std::string>{"w", "b", "c", "d"}));
}

// Format 1 wrote ordered containers as their entries only; such data still reads.
TEST(Graph, ReadsContainersOfTheFirstFormat) {
  const auto text = [](std::string_view t) { return std::string(1, static_cast<char>(t.size())) + std::string(t); };
  const std::string body = std::string("\x02", 1) + text("a") + "\x02" + text("b") + "\x04";
  std::string bytes = std::string("KELOGRPH\x01\x02", 10) + std::string(1, '\0') + text("Test.Node") + "\x01" +
                      text("Weights") + static_cast<char>(body.size()) + std::string(3, '\0') + body;
  auto node = ReadGraph<Node>(bytes, TestRegistry());
  EXPECT_EQ(node->Weights.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*node->Weights.Find("b"), 2);
}

TEST(Graph, RejectsContainerLayoutsNoContainerCanHave) {
  // Weights alone, as its slot count, free count, free slots and entries (key, value).
  const auto text = [](std::string_view t) { return std::string(1, static_cast<char>(t.size())) + std::string(t); };
  const auto graph = [&](const std::string& body) {
    return std::string("KELOGRPH\x02\x02", 10) + std::string(1, '\0') + text("Test.Node") + "\x01" + text("Weights") +
           static_cast<char>(body.size()) + std::string(3, '\0') + body;
  };
  const std::string a = text("a") + "\x02", b = text("b") + "\x04";
  EXPECT_EQ(ReadGraph<Node>(graph("\x03\x01\x01" + a + b), TestRegistry())->Weights.Keys(),
            (std::vector<std::string>{"a", "b"}))
      << "a sound layout: slot 1 free";
  for (const auto& [name, body] : std::vector<std::pair<std::string, std::string>>{
           {"a free slot out of range", "\x03\x01\x07" + a + b},
           {"a free slot listed twice", "\x04\x02\x01\x01" + a + b},
           {"more free slots than slots", std::string("\x01\x02\x00\x00", 4)},
           {"a key present twice", std::string("\x02\x00", 2) + a + a},
       }) {
    EXPECT_THROW(ReadGraph<Node>(graph(body), TestRegistry()), GraphError) << name;
  }
}

}  // namespace
}  // namespace ZeltUtility::testing
