#include "core/serialization/MemDataObject.h"
#include "core/serialization/XmlDataObject.h"
#include "core/text/Utf8Text.h"

#include "testdriver/Paths.h"
#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using Pollux::Serialization::CMemDataObject;
using Pollux::Serialization::CXmlBaseDataObject;
using Pollux::Serialization::CXmlDataObject;
using Pollux::Serialization::IDeSerialize;
using Pollux::Serialization::IReadDataStream;
using Pollux::Serialization::ISerialize;
using Pollux::Serialization::IWriteDataStream;
using Win32TestDriver::ScratchFolder;

namespace {

// The item kinds of a stream, one field each, with a nested object.
struct Child : ISerialize, IDeSerialize {
  float x = 0.25f;

  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("x", x); }
  bool DeSerialize(IReadDataStream& stream) override { return stream.ReadFloat("x", x); }
};

struct Record : ISerialize, IDeSerialize {
  std::string name = "Scope";
  bool nullName = false;
  double gain = 0.5;
  int count = 3;
  bool enabled = true;
  std::vector<unsigned char> blob = std::vector<unsigned char>(3);

  Record() {
    for (unsigned char i = 0; i < 3; ++i) blob[i] = i + 1;
  }
  Child child;

  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteString("name", nullName ? nullptr : name.c_str());
    ok = stream.WriteDouble("gain", gain) && ok;
    ok = stream.WriteInt("count", count) && ok;
    ok = stream.WriteBool("enabled", enabled) && ok;
    ok = stream.WriteData("blob", blob.data(), static_cast<int>(blob.size())) && ok;
    return stream.WriteObject("child", child) && ok;
  }

  bool DeSerialize(IReadDataStream& stream) override {
    char* text = nullptr;
    bool ok = stream.ReadString("name", text);
    if (ok) name = text != nullptr ? text : "";
    delete[] text;
    ok = stream.ReadDouble("gain", gain) && ok;
    ok = stream.ReadInt("count", count) && ok;
    ok = stream.ReadBool("enabled", enabled) && ok;
    void* bytes = nullptr;
    int size = 0;
    if (stream.ReadData("blob", bytes, size) && bytes != nullptr) {
      const unsigned char* block = static_cast<const unsigned char*>(bytes);
      blob.assign(block, block + size);
    } else {
      ok = false;
    }
    delete[] static_cast<unsigned char*>(bytes);
    return stream.ReadObject("child", child) && ok;
  }
};

std::string SaveText(const CXmlDataObject& document) {
  char* text = nullptr;
  EXPECT_TRUE(document.SaveText(text));
  const std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

std::string ReadFile(const std::string& linuxPath) {
  std::ifstream in(linuxPath, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& linuxPath, const std::string& content) {
  std::ofstream(linuxPath, std::ios::binary) << content;
}

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

}  // namespace

TEST(XmlDataObject, WritesTheDocumentedFormInEachLayout) {
  struct Case {
    int layout;
    const char* root;
  };
  const Case cases[] = {
      {0, "<Preset name=\"Scope\" gain=\"0.5\" count=\"3\" enabled=\"1\" blob=\"AQID\"><child x=\"0.25\" /></Preset>"},
      {1,
       "<Preset><name>Scope</name><gain>0.5</gain><count>3</count><enabled>1</enabled><blob>AQID</blob>"
       "<child><x>0.25</x></child></Preset>"},
      {2,
       "<Preset><STRING name=\"name\">Scope</STRING><DOUBLE name=\"gain\">0.5</DOUBLE>"
       "<INTEGER name=\"count\">3</INTEGER><BOOL name=\"enabled\">1</BOOL><DATA name=\"blob\">AQID</DATA>"
       "<OBJECT name=\"child\"><FLOAT name=\"x\">0.25</FLOAT></OBJECT></Preset>"},
  };
  for (const Case& c : cases) {
    CXmlDataObject document("Preset", c.layout);
    EXPECT_TRUE(Record().Serialize(document));
    EXPECT_EQ(SaveText(document), std::string(kDeclaration) + c.root) << "layout " << c.layout;
  }
}

TEST(XmlDataObject, SavesAFileOneNodePerLineOverThePreviousOne) {
  ScratchFolder scratch;
  const std::string file = scratch.LinuxPath() + "/state.preset";
  WriteFile(file, "previous");

  CXmlDataObject document("Preset", 0);
  Record().Serialize(document);
  ASSERT_TRUE(document.SaveFile((scratch.WindowsPath() + "\\state.preset").c_str()));

  EXPECT_EQ(WithoutCarriageReturns(ReadFile(file)),
            std::string(kDeclaration) + "\n" +
                "<Preset name=\"Scope\" gain=\"0.5\" count=\"3\" enabled=\"1\" blob=\"AQID\">\n" +
                "    <child x=\"0.25\" />\n" + "</Preset>\n");
  EXPECT_EQ(Tests::FolderEntries(scratch.LinuxPath()), std::vector<std::string>{"state.preset"})
      << "nothing is left beside the file";

  CXmlDataObject loaded("Other", 0);
  ASSERT_TRUE(loaded.LoadFile((scratch.WindowsPath() + "\\STATE.preset").c_str()));
  Record read;
  read.name.clear();
  EXPECT_TRUE(read.DeSerialize(loaded));
  EXPECT_EQ(read.name, "Scope");
}

TEST(XmlDataObject, AFailedSaveLeavesThePreviousFile) {
  ScratchFolder scratch;
  const std::string file = scratch.LinuxPath() + "/global.pref";
  const std::string path = scratch.WindowsPath() + "\\global.pref";
  WriteFile(file, "settings");
  CXmlDataObject document("GlobalSettings", 0);
  Record().Serialize(document);

  // The write fails half way (under a file-size limit).
  bool saved = true;
  {
    Tests::ScopedFileSizeLimit limit(16);
    ASSERT_TRUE(limit.IsSet());
    saved = document.SaveFile(path.c_str());
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile(file), "settings");
  EXPECT_EQ(Tests::FolderEntries(scratch.LinuxPath()), std::vector<std::string>{"global.pref"})
      << "no new file is left";

  // A document whose load failed has nothing to save.
  EXPECT_FALSE(document.LoadText("<GlobalSettings"));
  EXPECT_FALSE(document.SaveFile(path.c_str()));
  EXPECT_EQ(ReadFile(file), "settings");

  EXPECT_FALSE(document.SaveFile((scratch.WindowsPath() + "\\missing\\global.pref").c_str()));
  EXPECT_FALSE(document.LoadFile((scratch.WindowsPath() + "\\missing.pref").c_str()));
}

// Only regular files up to the bound are read, and what the check found is
// told: a pipe would keep the reader waiting for a writer (the test would
// hang), and a file past the bound is refused by its size.
TEST(XmlDataObject, LoadingAFileChecksItBeforeOpeningIt) {
  ScratchFolder scratch;
  const std::string files = scratch.LinuxPath() + "/";
  const std::string paths = scratch.WindowsPath() + "\\";
  const std::string text = "<Preset gain=\"0.5\"/>";
  WriteFile(files + "normal.preset", text);
  WriteFile(files + "broken.preset", "<Preset");
  // Sparse: a document followed by zeros, one byte past the bound.
  WriteFile(files + "large.preset", text);
  ASSERT_EQ(truncate((files + "large.preset").c_str(), static_cast<off_t>(CXmlDataObject::kMaxFileSize + 1)), 0);
  ASSERT_EQ(mkfifo((files + "pipe.preset").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((files + "folder.preset").c_str(), 0700), 0);
  using Pollux::CoreUtilities::EFileCheck;
  struct Case {
    const char* name;
    bool loads;
    EFileCheck check;
  };
  const Case cases[] = {
      {"normal.preset", true, EFileCheck::kRegular},  {"broken.preset", false, EFileCheck::kRegular},
      {"large.preset", false, EFileCheck::kTooLarge}, {"pipe.preset", false, EFileCheck::kPipe},
      {"folder.preset", false, EFileCheck::kFolder},  {"missing.preset", false, EFileCheck::kMissing}};
  for (const Case& c : cases) {
    CXmlDataObject document("Preset", 0);
    EFileCheck check = EFileCheck::kDevice;
    EXPECT_EQ(document.LoadFile((paths + c.name).c_str(), &check), c.loads) << c.name;
    EXPECT_EQ(check, c.check) << c.name;
    double gain = 0.0;
    EXPECT_EQ(document.ReadDouble("gain", gain), c.loads) << c.name;
  }
  EXPECT_EQ(Pollux::CoreUtilities::DescribeFileCheck(EFileCheck::kTooLarge, CXmlDataObject::kMaxFileSize),
            "file larger than 64 MiB");
}

// Links planted beside the target, where a save once wrote its new file, are
// never written through.
TEST(XmlDataObject, ASaveNeverWritesThroughALinkBesideTheTarget) {
  ScratchFolder scratch;
  const std::string victim = scratch.LinuxPath() + "/victim.txt";
  WriteFile(victim, "untouched");
  ASSERT_EQ(symlink(victim.c_str(), (scratch.LinuxPath() + "/global.pref.tmp").c_str()), 0);
  CXmlDataObject document("GlobalSettings", 0);
  Record().Serialize(document);
  ASSERT_TRUE(document.SaveFile((scratch.WindowsPath() + "\\global.pref").c_str()));
  EXPECT_EQ(ReadFile(victim), "untouched");
  EXPECT_NE(ReadFile(scratch.LinuxPath() + "/global.pref").find("<GlobalSettings"), std::string::npos);
}

// Saves cut short (the process ended) leave their new files behind: they
// never block a save, and a save of the same file removes those older than a
// minute, and nothing else.
TEST(XmlDataObject, StaleTemporariesNeitherBlockASaveNorOutliveIt) {
  ScratchFolder scratch;
  const std::string folder = scratch.LinuxPath();
  const auto age = [](const std::string& path, int seconds) {
    const timeval times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    return lutimes(path.c_str(), times) == 0;
  };
  for (int i = 0; i < CXmlDataObject::kMaxTemporaryAttempts; ++i) {
    char name[64];
    // The names saves once took in a process's first millisecond, and random ones.
    std::snprintf(name, sizeof name, i % 2 ? "global.pref.0-%x.tmp" : "global.pref.%016x.tmp", i);
    WriteFile(folder + "/" + name, "<GlobalSettings");
    ASSERT_TRUE(age(folder + "/" + name, 120));
  }
  // An old link named as one goes; what it leads to stays.
  ASSERT_EQ(symlink((folder + "/victim.txt").c_str(), (folder + "/global.pref.abc.tmp").c_str()), 0);
  ASSERT_TRUE(age(folder + "/global.pref.abc.tmp", 120));
  // Kept: a save of the same file still running elsewhere, files of other
  // names and of other targets, a folder.
  const std::vector<std::string> kept = {"global.pref.0-1234.tmp", "global.pref.backup.tmp", "global.pref.tmp",
                                         "other.pref.0-1.tmp", "victim.txt"};
  for (const std::string& name : kept) {
    WriteFile(folder + "/" + name, "kept");
    if (name != kept[0]) {
      ASSERT_TRUE(age(folder + "/" + name, 120));
    }
  }
  mkdir((folder + "/global.pref.1-1.tmp").c_str(), 0755);
  ASSERT_TRUE(age(folder + "/global.pref.1-1.tmp", 120));
  const std::vector<std::string> left = {"global.pref",     "global.pref.0-1234.tmp", "global.pref.1-1.tmp",
                                         "global.pref.backup.tmp", "global.pref.tmp", "other.pref.0-1.tmp",
                                         "victim.txt"};

  CXmlDataObject document("GlobalSettings", 0);
  Record().Serialize(document);
  ASSERT_TRUE(document.SaveFile((scratch.WindowsPath() + "\\global.pref").c_str()));
  EXPECT_NE(ReadFile(folder + "/global.pref").find("<GlobalSettings"), std::string::npos);
  EXPECT_EQ(Tests::FolderEntries(folder), left);
  EXPECT_EQ(ReadFile(folder + "/victim.txt"), "kept");
}

TEST(XmlDataObject, EveryItemKindSurvivesATextRoundTripInEveryLayout) {
  const std::string awkward = "a \"quoted\" <tag> & 'x' &#x41; \t\n\r\x01 caf\xe9 \x80";
  struct Doubles : ISerialize, IDeSerialize {
    std::vector<double> values{0.1,
                               -1e-300,
                               1.7976931348623157e308,
                               5e-324,
                               -0.0,
                               123456789.125,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    std::vector<float> floats{0.1f, 3.4028235e38f, 1e-45f, -2.5f};
    double nan = std::numeric_limits<double>::quiet_NaN();
    int extremes[2] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

    bool Serialize(IWriteDataStream& stream) const override {
      bool ok = stream.WriteDouble("nan", nan);
      for (size_t i = 0; i < values.size(); ++i)
        ok = stream.WriteDouble(("d" + std::to_string(i)).c_str(), values[i]) && ok;
      for (size_t i = 0; i < floats.size(); ++i)
        ok = stream.WriteFloat(("f" + std::to_string(i)).c_str(), floats[i]) && ok;
      ok = stream.WriteInt("min", extremes[0]) && ok;
      return stream.WriteInt("max", extremes[1]) && ok;
    }
    bool DeSerialize(IReadDataStream& stream) override {
      bool ok = stream.ReadDouble("nan", nan);
      for (size_t i = 0; i < values.size(); ++i)
        ok = stream.ReadDouble(("d" + std::to_string(i)).c_str(), values[i]) && ok;
      for (size_t i = 0; i < floats.size(); ++i)
        ok = stream.ReadFloat(("f" + std::to_string(i)).c_str(), floats[i]) && ok;
      ok = stream.ReadInt("min", extremes[0]) && ok;
      return stream.ReadInt("max", extremes[1]) && ok;
    }
  };

  for (int layout = 0; layout <= 2; ++layout) {
    SCOPED_TRACE(layout);
    Record written;
    written.name = layout == 0 ? awkward : "trimmed text";
    written.gain = 0.1;
    written.count = -7;
    written.enabled = false;
    written.blob.clear();
    for (int b = 0; b < 256; ++b) written.blob.push_back(static_cast<unsigned char>(b));
    written.child.x = -0.1f;
    Doubles numbers;

    CXmlDataObject document("Preset", layout);
    ASSERT_TRUE(written.Serialize(document));
    ASSERT_TRUE(document.WriteObject("numbers", numbers));

    CXmlDataObject loaded("Preset", 0);
    ASSERT_TRUE(loaded.LoadText(SaveText(document).c_str()));
    CXmlDataObject reread("Preset", layout);
    ASSERT_TRUE(reread.LoadText(SaveText(document).c_str()));

    Record read;
    read.blob.clear();
    EXPECT_TRUE(read.DeSerialize(reread));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.gain, written.gain);
    EXPECT_EQ(read.count, written.count);
    EXPECT_EQ(read.enabled, written.enabled);
    EXPECT_EQ(read.blob, written.blob);
    EXPECT_EQ(read.child.x, written.child.x);

    Doubles back;
    back.values.assign(back.values.size(), 7.0);
    back.floats.assign(back.floats.size(), 7.0f);
    back.nan = 7.0;
    back.extremes[0] = back.extremes[1] = 7;
    EXPECT_TRUE(reread.ReadObject("numbers", back));
    for (size_t i = 0; i < numbers.values.size(); ++i) {
      EXPECT_EQ(back.values[i], numbers.values[i]) << i;
      EXPECT_EQ(std::signbit(back.values[i]), std::signbit(numbers.values[i])) << i;
    }
    EXPECT_EQ(back.floats, numbers.floats);
    EXPECT_TRUE(std::isnan(back.nan));
    EXPECT_EQ(back.extremes[0], numbers.extremes[0]);
    EXPECT_EQ(back.extremes[1], numbers.extremes[1]);
  }
}

TEST(XmlDataObject, AMemoryDataObjectIsWrittenAsItsItems) {
  CMemDataObject skin;
  skin.WriteDouble("gain", 0.5);
  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.WriteObject("skin", skin));
  EXPECT_EQ(SaveText(document),
            std::string(kDeclaration) +
                "<Preset><skin ItemsCount=\"1\" ItemName0=\"gain\"><Item0 type=\"4\" value=\"AAAAAAAA4D8=\" /></skin>"
                "</Preset>");
}

TEST(XmlDataObject, KeysAreFoundWhereTheirLayoutKeepsThem) {
  // Layout 0: values are attributes, objects child elements; Exists and
  // Remove see both.
  CXmlDataObject document("Preset", 0);
  document.WriteInt("count", 1);
  document.WriteInt("count", 2);
  document.WriteObject("child", Child());
  EXPECT_EQ(SaveText(document), std::string(kDeclaration) + "<Preset count=\"2\"><child x=\"0.25\" /></Preset>");

  char* text = nullptr;
  EXPECT_TRUE(document.ReadString("child", text));
  EXPECT_STREQ(text, "");
  delete[] text;
  int value = 9;
  EXPECT_FALSE(document.ReadInt("child", value));
  EXPECT_EQ(value, 9);
  Child child;
  EXPECT_FALSE(document.ReadObject("count", child));
  EXPECT_TRUE(document.Exists("child"));
  EXPECT_TRUE(document.Remove("child"));
  EXPECT_TRUE(document.Remove("count"));
  EXPECT_TRUE(document.Remove("never"));
  EXPECT_FALSE(document.Exists("child"));
  EXPECT_FALSE(document.Exists("count"));

  // Layout 2 finds items by their "name", whatever the element.
  CXmlDataObject typed("Preset", 2);
  typed.WriteDouble("gain", 0.25);
  EXPECT_TRUE(typed.ReadString("gain", text));
  EXPECT_STREQ(text, "0.25");
  delete[] text;
  EXPECT_TRUE(typed.Exists("gain"));
  typed.Clear();
  EXPECT_FALSE(typed.Exists("gain"));

  // An empty text in layout 1 has no text node and still reads back empty.
  CXmlDataObject elements("Preset", 1);
  elements.WriteString("empty", "");
  EXPECT_TRUE(elements.ReadString("empty", text));
  EXPECT_STREQ(text, "");
  delete[] text;
}

TEST(XmlDataObject, UnparsableNumbersKeepTheTargetsValue) {
  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(
      document.LoadText("<Preset flag=\"true\" count=\"many\" gain=\"\" level=\"1e999\" ratio=\"x\" "
                        "data=\"AQI\" other=\"A*==\" />"));
  bool flag = false;
  int count = 5;
  double gain = 0.5;
  double level = 0.25;
  float ratio = 2.0f;
  EXPECT_TRUE(document.ReadBool("flag", flag));
  EXPECT_TRUE(document.ReadInt("count", count));
  EXPECT_TRUE(document.ReadDouble("gain", gain));
  EXPECT_TRUE(document.ReadDouble("level", level));
  EXPECT_TRUE(document.ReadFloat("ratio", ratio));
  EXPECT_FALSE(flag);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(gain, 0.5);
  EXPECT_EQ(level, 0.25);
  EXPECT_EQ(ratio, 2.0f);

  for (const char* key : {"data", "other"}) {
    void* bytes = reinterpret_cast<void*>(1);
    int size = 77;
    EXPECT_TRUE(document.ReadData(key, bytes, size)) << key;
    EXPECT_EQ(bytes, nullptr) << key;
    EXPECT_EQ(size, 77) << key;
  }
  EXPECT_FALSE(document.ReadInt("missing", count));
}

TEST(XmlDataObject, NumbersIgnoreTheProcessLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
  };
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  CXmlDataObject document("Preset", 0);
  document.WriteDouble("gain", 1234.5);
  document.WriteInt("count", 1234567);
  double gain = 0;
  int count = 0;
  document.ReadDouble("gain", gain);
  document.ReadInt("count", count);
  const std::string text = SaveText(document);
  std::locale::global(previous);

  EXPECT_EQ(text, std::string(kDeclaration) + "<Preset gain=\"1234.5\" count=\"1234567\" />");
  EXPECT_EQ(gain, 1234.5);
  EXPECT_EQ(count, 1234567);
}

TEST(XmlDataObject, LoadingTakesTheFirstElementOfAnyDocument) {
  CXmlDataObject document("Preset", 0);
  // Windows line ends, a declaration of its own, another root name.
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n<GlobalSettings skin=\"a\r\nb\">\r\n"
      "    <child x=\"2\" />\r\n</GlobalSettings>\r\n";
  ASSERT_TRUE(document.LoadBuffer(text.data(), static_cast<int>(text.size())));
  char* skin = nullptr;
  EXPECT_TRUE(document.ReadString("skin", skin));
  EXPECT_STREQ(skin, "a\nb");
  delete[] skin;
  Child child;
  EXPECT_TRUE(document.ReadObject("child", child));
  EXPECT_EQ(child.x, 2.0f);

  ASSERT_TRUE(document.LoadText("<Preset/>"));
  int value = 3;
  EXPECT_FALSE(document.ReadInt("count", value));
  EXPECT_FALSE(document.Exists("count"));
  EXPECT_TRUE(document.WriteInt("count", 4));
  EXPECT_EQ(SaveText(document), "<Preset count=\"4\" />");
}

TEST(XmlDataObject, ADocumentThatDoesNotLoadHoldsNothing) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  // The deepest nesting allowed, with markup that only looks like more.
  const int levels = CXmlDataObject::kMaxNestingDepth - 1;
  std::string allowed;
  for (int i = 0; i < levels; ++i) allowed += "<a x='/>' y=\"<b>\"><!-- <c> --><![CDATA[<d>]]><e/>";
  for (int i = 0; i < levels; ++i) allowed += "</a>";
  const std::string tooDeep = "<a>" + allowed + "</a>";

  CXmlDataObject document("Preset", 0);
  EXPECT_TRUE(document.LoadText(allowed.c_str()));
  const char* broken[] = {"<Preset a=\"1\"", "just text", "", "<a></b>", deep.c_str(), tooDeep.c_str()};
  for (const char* text : broken) {
    EXPECT_FALSE(document.LoadText(text)) << std::string(text).substr(0, 20);
    int value = 1;
    EXPECT_FALSE(document.ReadInt("a", value));
    EXPECT_FALSE(document.Exists("a"));
    EXPECT_FALSE(document.WriteInt("a", 2));
    EXPECT_FALSE(document.Remove("a"));
    document.Clear();
  }
  EXPECT_FALSE(document.LoadBuffer(nullptr, 4));
  EXPECT_FALSE(document.LoadText(nullptr));

  CXmlBaseDataObject none(nullptr, 0);
  Child child;
  EXPECT_FALSE(none.WriteString("a", "b"));
  EXPECT_FALSE(none.ReadObject("a", child));
}

// End tags inside a quoted value are text to the parser; a nesting count
// that took them as end tags let a document nest as deep as it liked.
TEST(XmlDataObject, EndTagsInQuotedValuesDoNotHideNesting) {
  const struct {
    const char* open;  // opens a quoted value around the hidden end tags
    const char* close;
  } hiders[] = {
      {"<?xml version=\"", "\" ?>"},  // a declaration inside an element
      {"<b c=\v\"", "\"/>"},          // white space other than blank, tab, CR, LF
      {"<b c=\f'", "'/>"},
      {"<b c=\xEF\xBB\xBF\"", "\"/>"},  // in UTF-8 the parser skips a byte order mark there
      {"<b c=\xEF\xBF\xBE'", "'/>"},    // and U+FFFE
      {"<?xml version=\xEF\xBF\xBF\"", "\" ?>"},
  };
  const int segments = 3;
  const int perSegment = CXmlDataObject::kMaxNestingDepth - 56;
  for (const auto& hider : hiders) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>";
    for (int k = 0; k < segments; ++k) {
      for (int i = 0; i < perSegment; ++i) text += "<a>";
      text += hider.open;
      for (int i = 0; i <= perSegment; ++i) text += "</a>";
      text += hider.close;
    }
    for (int i = 0; i < segments * perSegment; ++i) text += "</a>";
    text += "</r>";
    CXmlDataObject document("Preset", 0);
    EXPECT_FALSE(document.LoadText(text.c_str())) << hider.open;
  }

  CXmlDataObject document("Preset", 0);
  EXPECT_TRUE(document.LoadText("<r><a><?xml version='1.0' encoding=\"utf-8\"?><b c=\v'x'/></a></r>"));
  EXPECT_TRUE(document.Exists("a"));
}

// The framework's texts are in the local code page (1252 here); the document
// holds them, keys and values, as UTF-8, which its declaration names.
TEST(XmlDataObject, TextsOfTheLocalCodePageAreSavedAsUtf8AndReadBack) {
  const std::string text = "Caf\xE9 \x80 \xFC";  // é, €, ü
  const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC";
  const char* const key = "Gr\xFC\xDF";  // Grüß, as a model's id from a skin can be
  const std::string utf8Key = "Gr\xC3\xBC\xC3\x9F";
  const char* const objectKey = "\xE9l\xE9ment";
  // Every byte but the terminator, the five that 1252 leaves unassigned included.
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);

  for (int layout = 0; layout <= 2; ++layout) {
    SCOPED_TRACE(layout);
    CXmlDataObject document("Preset", layout);
    ASSERT_TRUE(document.WriteString("name", text.c_str()));
    ASSERT_TRUE(document.WriteString(key, text.c_str()));
    ASSERT_TRUE(document.WriteObject(objectKey, Child()));
    if (layout == 0) {
      ASSERT_TRUE(document.WriteString("all", everyByte.c_str()));
    }
    const std::string saved = SaveText(document);
    EXPECT_TRUE(Pollux::CoreUtilities::IsWellFormedUtf8(saved.data(), saved.size()));
    EXPECT_NE(saved.find(utf8), std::string::npos) << saved;
    EXPECT_NE(saved.find(utf8Key), std::string::npos) << saved;

    CXmlDataObject loaded("Other", layout);
    ASSERT_TRUE(loaded.LoadText(saved.c_str()));
    EXPECT_TRUE(loaded.Exists(key));
    for (const char* name : {"name", key}) {
      char* read = nullptr;
      ASSERT_TRUE(loaded.ReadString(name, read)) << name;
      EXPECT_EQ(text, read);
      delete[] read;
    }
    Child child;
    child.x = 0;
    EXPECT_TRUE(loaded.ReadObject(objectKey, child));
    EXPECT_EQ(child.x, 0.25f);
    if (layout == 0) {
      char* read = nullptr;
      ASSERT_TRUE(loaded.ReadString("all", read));
      EXPECT_EQ(everyByte, read);
      delete[] read;
    }
    EXPECT_TRUE(loaded.Remove(key));
    EXPECT_FALSE(loaded.Exists(key));
  }

  CXmlDataObject named("Pr\xE9set", 0);
  EXPECT_EQ(SaveText(named), std::string(kDeclaration) + "<Pr\xC3\xA9set />");
  EXPECT_STREQ("Pr\xE9set", named.GetRootName());
}

// Documents saved before the texts were in the local code page hold them as
// UTF-8, characters 1252 lacks included: those read as '?'.
TEST(XmlDataObject, Utf8DocumentsReadIntoTheLocalCodePage) {
  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(
      document.LoadText("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Pr\xC3\xA9set "
                        "progName=\"Caf\xC3\xA9 \xE2\x82\xAC\" skin=\"\xE6\x97\xA5\xF0\x9F\x8E\xB5.xml\" "
                        "Gr\xC3\xBC\xC3\x9F=\"&#xFC;&#x3A9;\" />"));
  EXPECT_STREQ("Pr\xE9set", document.GetRootName());
  const struct {
    const char* key;
    const char* text;
  } items[] = {{"progName", "Caf\xE9 \x80"}, {"skin", "??.xml"}, {"Gr\xFC\xDF", "\xFC?"}};
  for (const auto& item : items) {
    char* read = nullptr;
    ASSERT_TRUE(document.ReadString(item.key, read)) << item.key;
    EXPECT_STREQ(item.text, read);
    delete[] read;
  }
}

// A document that is not UTF-8 holds the framework's texts as they were
// (a program that saved them unconverted, or an editor saving in the local
// code page), whatever it declares: it reads as local code page text,
// parsed in its UTF-8 form, so that no lead byte swallows the markup after
// it. Such a text that does not parse then is still refused.
TEST(XmlDataObject, ADocumentThatIsNotUtf8IsReadInTheLocalCodePage) {
  const struct {
    std::string document;
    const char* progName;
  } read[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset progName=\"Caf\xE9 \x80\" />", "Caf\xE9 \x80"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\" ?><Preset progName=\"\xFC\" />", "\xFC"},
      {"<Preset progName=\"\xC3\"/>", "\xC3"},  // a lead byte before the quote
      // One byte that is not UTF-8 makes the whole text local code page text.
      {"<Preset progName=\"\xC3\xA9\xFF\"/>", "\xC3\xA9\xFF"},
  };
  for (const auto& c : read) {
    CXmlDataObject document("Preset", 0);
    ASSERT_TRUE(document.LoadBuffer(c.document.data(), static_cast<int>(c.document.size()))) << c.document;
    char* name = nullptr;
    ASSERT_TRUE(document.ReadString("progName", name));
    EXPECT_STREQ(c.progName, name);
    delete[] name;
    const std::string saved = SaveText(document);
    EXPECT_TRUE(Pollux::CoreUtilities::IsWellFormedUtf8(saved.data(), saved.size())) << saved;
  }
  for (const std::string& text : {std::string("<?xml encoding=\"utf-8\"?><r>\xF0"), std::string("<r a=\"\xC3/>")}) {
    CXmlDataObject document("Preset", 0);
    EXPECT_FALSE(document.LoadBuffer(text.data(), static_cast<int>(text.size()))) << text;
    EXPECT_EQ(nullptr, document.GetElement());
  }
}

// A character reference decodes into UTF-8 whatever its number: one to a
// surrogate or past U+10FFFF gave text no write would take back, so that
// the document could never be saved again.
TEST(XmlDataObject, ReferencesThatDecodeToNoCharacterAreRefused) {
  const std::string refused[] = {
      "<Preset progName=\"&#xD800;\"/>", "<Preset progName=\"&#xDFFF;\"/>",     "<Preset progName=\"&#x110000;\"/>",
      "<Preset>&#55296;</Preset>",       "<Preset><a>x&#x110000;</a></Preset>",
  };
  for (const std::string& text : refused) {
    CXmlDataObject document("Preset", 0);
    EXPECT_FALSE(document.LoadText(text.c_str())) << text;
    EXPECT_EQ(nullptr, document.GetElement());
  }
  CXmlDataObject document("Other", 0);
  ASSERT_TRUE(document.LoadText("<Preset progName=\"&#xD7FF;&#x10FFFF;&#xE9;\"/>"));
  EXPECT_STREQ("Preset", document.GetRootName());
  char* name = nullptr;
  ASSERT_TRUE(document.ReadString("progName", name));
  EXPECT_STREQ("??\xE9", name);
  delete[] name;
  char* saved = nullptr;
  EXPECT_TRUE(document.SaveText(saved));
  delete[] saved;
}

// A lead byte before an end tag once hid that end tag from the nesting
// count while the parser swallowed it, and so nested without limit.
TEST(XmlDataObject, LeadBytesDoNotHideNesting) {
  for (int n : {CXmlDataObject::kMaxNestingDepth + 44, 200000}) {
    std::string text = "<?xml encoding=\"utf-8\"?><r>";
    for (int i = 0; i < n; ++i) text += "<a>\xF0</a>";
    for (int i = 0; i < n; ++i) text += "</a>";
    text += "</r>";
    CXmlDataObject document("Preset", 0);
    EXPECT_FALSE(document.LoadText(text.c_str())) << n;
  }
}

// "<1" or "< a" opens no element for the parser: it reads such markup up to
// its first '>', quotes or not, so a quote there hides no start tags.
TEST(XmlDataObject, UnknownMarkupDoesNotHideNesting) {
  for (const char* opener : {"<1 a=\"", "< a b='", "<-x=\""}) {
    const char quote = std::string(opener).back();
    for (int n : {CXmlDataObject::kMaxNestingDepth + 44, 200000}) {
      std::string text = std::string("<r>") + opener;
      for (int i = 0; i < n; ++i) text += "<a>";
      text += quote;
      text += '>';
      for (int i = 0; i < n - 1; ++i) text += "</a>";
      text += "</r>";
      CXmlDataObject document("Preset", 0);
      EXPECT_FALSE(document.LoadText(text.c_str())) << opener << n;
    }
  }
  CXmlDataObject document("Preset", 0);
  EXPECT_TRUE(document.LoadText("<r><1 a=\"<c>\"><a/><_b/></r>"));
  EXPECT_TRUE(document.Exists("a"));
  EXPECT_TRUE(document.Exists("_b"));
}
