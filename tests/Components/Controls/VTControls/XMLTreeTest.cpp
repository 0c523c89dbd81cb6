// The XML tree over libxml2, offscreen: namespace wrapping, parse errors, paths, reloads that keep
// the expanded state, editing, look-up and new nodes.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <QApplication>
#include <QTest>

#include "Components/Controls/VTControls/XMLTree.h"
#include "Platform/Text.h"

using namespace VTControls;

namespace {

// Answers the name prompt with a fixed name and records what was asked.
class TNamingXMLTree : public TXMLTree {
 public:
  using TXMLTree::TXMLTree;
  std::wstring answer;
  std::wstring caption, prompt;

 protected:
  // An empty answer plays the cancelled prompt: the caption and prompt are still recorded, but
  // false is returned, which NewNode must pass on as its own failure.
  bool AskNodeName(const std::wstring& c, const std::wstring& p, std::wstring& name) override {
    caption = c;
    prompt = p;
    name = answer;
    return !answer.empty();
  }
};

struct TXMLTreeFixture : ::testing::Test {
  void SetUp() override {
    tree.resize(400, 300);
    tree.show();
  }
  // Looks among the direct children only and compares the full path from the document root, so
  // callers pass L"r/leaf", not L"leaf". A null parent means the root node. The parent is left
  // expanded as a side effect. The returned pointer belongs to the parent's Children, so it must
  // be looked up again after a reload.
  PVirtualNode Child(PVirtualNode parent, const std::wstring& path) {
    if (!parent) parent = tree.RootNode();
    tree.SetExpanded(parent, true);
    for (auto& child : parent->Children)
      if (tree.NodePath(child.get()) == path) return child.get();
    return nullptr;
  }
  TNamingXMLTree tree;
};

using TXMLTreeTest = TXMLTreeFixture;

TEST(XMLTreeDocument, NamespaceWrappingAddsAndRemovesTheDummyDeclarations) {
  const std::vector<std::wstring> prefixes = {L"a", L" b "};
  // The declaration is rewritten without its encoding, the white space after it becomes one line
  // break, and the prefix L" b " is trimmed before use.
  EXPECT_EQ(WrapNamespaces(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n  <a:x/>", prefixes),
            L"<?xml version=\"1.0\"?>\r\n<a:x xmlns:a=\"dummy\" xmlns:b=\"dummy\"/>");
  // Declarations already there are not doubled; comments before the first tag are kept.
  EXPECT_EQ(WrapNamespaces(L"<!-- c --><r xmlns:a=\"dummy\" k=\"1>2\">t</r>", {L"a"}),
            L"<?xml version=\"1.0\"?>\r\n<!-- c --><r xmlns:a=\"dummy\" k=\"1>2\">t</r>");
  // Without prefixes the text comes back untouched; not even an XML declaration is put in front.
  EXPECT_EQ(WrapNamespaces(L"<r/>", {}), L"<r/>");
  // Only the root's declaration goes: the nested a:q keeps its own, and so does the line break at
  // the end.
  EXPECT_EQ(UnwrapDocumentXml(L"<?xml version=\"1.0\"?>\n<r xmlns:a=\"dummy\"><a:q xmlns:a=\"dummy\"/></r>\n", {L"a"}),
            L"<r><a:q xmlns:a=\"dummy\"/></r>\n");
  // Here the prefix list decides: a is listed and removed, c has the same dummy value but is not
  // listed and stays.
  EXPECT_EQ(RemoveDummyDeclarations(L"<a:q xmlns:a=\"dummy\" xmlns:c=\"dummy\"/>", {L"a"}),
            L"<a:q xmlns:c=\"dummy\"/>");
}

TEST_F(TXMLTreeTest, PrefixedEmptyElementParsesAndComesBackWithoutDummies) {
  // The prefixes must be set before the text, because a:x carries no declaration of its own.
  tree.SetXmlNamespaces({L"a", L"b"});
  tree.SetXml(L"<a:x/>");
  ASSERT_EQ(tree.RootNode()->Children.size(), 1u);
  PVirtualNode x = tree.RootNode()->Children[0].get();
  EXPECT_EQ(tree.Text(x, 0), L"a:x");
  EXPECT_EQ(tree.NodeKind(x), 1);
  EXPECT_EQ(tree.NodePath(x), L"a:x");
  // The whole document is trimmed before the comparison, while the text of a single node has to
  // match exactly.
  EXPECT_EQ(Platform::Trim(tree.GetXml()), L"<a:x/>");
  EXPECT_EQ(tree.NodeXmlText(x), L"<a:x/>");
}

TEST_F(TXMLTreeTest, ParseErrorsKeepThePreviousDocument) {
  tree.SetXml(L"<root><kept/></root>");
  struct Case {
    const wchar_t* text;
    int line;
  };
  const Case cases[] = {
      {L"<root>\n  <open></root>", 2},
      {L"<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>", 1},
      {L"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n<r>&e;</r>", 1},
      {L"<!DOCTYPE r [<!ENTITY % p SYSTEM \"http://127.0.0.1/x.dtd\"> %p;]><r/>", 1},
  };
  for (const Case& c : cases) {
    try {
      tree.SetXml(c.text);
      ADD_FAILURE() << "parsed: " << QString::fromWCharArray(c.text).toStdString();
    } catch (const EXMLTreeParseError& error) {
      // rfind from position 0 can only match at the very start, so this is a prefix test.
      EXPECT_EQ(error.Message().rfind(L"Parse Error: ", 0), 0u);
      EXPECT_NE(error.Message().find(L"(Line: " + std::to_wstring(c.line) + L", Pos: "),
                std::wstring::npos)
          << QString::fromStdWString(error.Message()).toStdString();
      EXPECT_EQ(tree.LastParseErrorPos().y(), c.line);
    }
    // The failed load must leave the old document in place, and the next case relies on it as
    // well.
    EXPECT_NE(tree.GetXml().find(L"<kept/>"), std::wstring::npos);
    EXPECT_EQ(tree.RootNode()->Children.size(), 1u);
  }
  // The column is libxml2's minus one.
  EXPECT_THROW(tree.SetXml(L"<a>x</b>"), EXMLTreeParseError);
  EXPECT_GE(tree.LastParseErrorPos().x(), 0);
}

TEST_F(TXMLTreeTest, PathsNameAttributesRepeatedElementsAndOtherNodes) {
  tree.SetXml(L"<list id=\"7\"><item/><!--c--><item>x</item><other/><item/></list>");
  PVirtualNode list = tree.RootNode()->Children[0].get();
  std::vector<std::wstring> paths;
  for (auto& child : list->Children) paths.push_back(tree.NodePath(child.get()));
  // The first of several equal names has no index and the later ones count from zero: the three
  // items become item, item[1] and item[2]. The comment and the other element between them do not
  // count, and the attribute comes before the content.
  EXPECT_EQ(paths, (std::vector<std::wstring>{L"list/@id", L"list/item", L"list/!", L"list/item[1]",
                                              L"list/other", L"list/item[2]"}));
  TXMLNode third = tree.XmlNode(list->Children[5].get());
  EXPECT_EQ(tree.GetXmlPath(third), L"list/item[2]");
  EXPECT_EQ(tree.GetXmlPath(tree.XmlNode(list->Children[0].get())), L"list/@id");
  // Texts: a collapsed element lists its attributes; the value column shows a leaf's text.
  EXPECT_EQ(tree.Text(list->Children[3].get(), 1), L"x");
  EXPECT_EQ(tree.Text(list->Children[2].get(), 0), L"c");
  tree.SetExpanded(list, false);
  EXPECT_EQ(tree.Text(list, 0), L"list id=\"7\"");
  tree.SetExpanded(list, true);
  EXPECT_EQ(tree.Text(list, 0), L"list");
}

TEST_F(TXMLTreeTest, FindNodeWalksByPathInitialisingOrExpandingAsAsked) {
  // With automatic expansion the nodes below r could already be there, and the first look-up would
  // not fail.
  tree.SetAutoExpand(aeDisabled);
  tree.SetXml(L"<r><a><b k=\"1\"/></a><a><b/></a></r>");
  EXPECT_EQ(tree.FindNode(L"/r/a[2]/b", false, false), nullptr);  // below a collapsed node
  PVirtualNode found = tree.FindNode(L"/r/a[2]/b", true, false);
  ASSERT_NE(found, nullptr);
  // The look-up takes XPath, which counts from one, while node paths count from zero after the
  // bare first name: a[2] is the second a, whose path is r/a[1].
  EXPECT_EQ(tree.NodePath(found), L"r/a[1]/b");
  EXPECT_FALSE(tree.IsExpanded(found->Parent));
  PVirtualNode attribute = tree.FindNode(L"//@k", false, true);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(tree.NodePath(attribute), L"r/a/b/@k");
  EXPECT_TRUE(tree.IsExpanded(attribute->Parent));
  EXPECT_EQ(tree.FindNode(L"/nothing", true, true), nullptr);
  // A malformed expression gives null like a path without a match; it does not throw.
  EXPECT_EQ(tree.FindNode(L"((", true, true), nullptr);
}

TEST_F(TXMLTreeTest, ReloadKeepsCollapsedNodesTopNodeAndFocusByPath) {
  std::wstring text = L"<r>";
  for (int i = 0; i < 40; ++i) text += L"<g n=\"" + std::to_wstring(i) + L"\"><leaf>v</leaf></g>";
  text += L"</r>";
  // Full expansion opens every group on loading, so a group found collapsed after the reload can
  // only have got that from the remembered state.
  tree.SetAutoExpand(aeFullExpand);
  tree.SetXml(text);
  PVirtualNode r = tree.RootNode()->Children[0].get();
  PVirtualNode g3 = Child(r, L"r/g[3]");
  PVirtualNode g30 = Child(r, L"r/g[30]");
  ASSERT_TRUE(g3 && g30);
  EXPECT_TRUE(tree.IsExpanded(g3));
  tree.SetExpanded(g3, false);
  tree.SetTopNode(Child(r, L"r/g[20]"));
  tree.SetFocusedNode(g30);
  QApplication::processEvents();
  // The top path is read back instead of assuming g[20], since focusing g[30] afterwards may
  // scroll the tree.
  const std::wstring topPath = tree.NodePath(tree.TopNode());

  tree.SetXml(text);
  QApplication::processEvents();
  // The reload builds new nodes, so r is fetched again. Child expands only r here and leaves the
  // state of the groups as the reload set it.
  r = tree.RootNode()->Children[0].get();
  EXPECT_FALSE(tree.IsExpanded(Child(r, L"r/g[3]")));
  EXPECT_TRUE(tree.IsExpanded(Child(r, L"r/g[4]")));
  EXPECT_EQ(tree.NodePath(tree.FocusedNode()), L"r/g[30]");
  EXPECT_TRUE(tree.IsSelected(tree.FocusedNode()));
  EXPECT_EQ(tree.NodePath(tree.TopNode()), topPath);
}

TEST_F(TXMLTreeTest, EditingCellsChangesTheDocument) {
  tree.SetUseTextNodes(true);
  // Text nodes are offered to the owner, who takes them in.
  tree.OnCheckNode = [](TXMLTree*, PVirtualNode, TXMLNode& node, int& kind, bool& add) {
    // Other node types keep the values the tree passed in; without this handler the leaf would get
    // no text node below it.
    if (node->type == XML_TEXT_NODE) {
      add = true;
      kind = -1;  // asks the tree again
    }
  };
  tree.SetXml(L"<r a=\"1\"><!-- note --><leaf>old</leaf><p><q/></p></r>");
  PVirtualNode r = tree.RootNode()->Children[0].get();
  PVirtualNode attribute = Child(r, L"r/@a");
  PVirtualNode comment = Child(r, L"r/!");
  PVirtualNode leaf = Child(r, L"r/leaf");
  PVirtualNode parent = Child(r, L"r/p");
  tree.SetExpanded(leaf, true);
  ASSERT_EQ(leaf->Children.size(), 1u);  // its text node

  struct Case {
    PVirtualNode node;
    int column;
    bool editable;
  };
  bool offered = false;
  // The handler only notes what the tree itself decided before asking its owner.
  tree.OnEditing = [&](TVTFilterableStringTree*, PVirtualNode, int, bool& allowed) {
    offered = allowed;
  };
  // Attributes and leaves are edited in the value column, comments in the name column, and an
  // element holding other elements not in the value column.
  for (const Case& c : {Case{attribute, 1, true}, Case{attribute, 0, false}, Case{comment, 0, true},
                        Case{comment, 1, false}, Case{leaf, 1, true}, Case{parent, 1, false}}) {
    // Cleared for each case, so an edit that never reaches the handler counts as refused.
    offered = false;
    tree.EditNode(c.node, c.column);
    EXPECT_EQ(offered, c.editable) << QString::fromStdWString(tree.NodePath(c.node)).toStdString()
                                   << " column " << c.column;
  }
  // The handler refers to a local variable, and the tree belongs to the fixture and outlives this
  // body.
  tree.OnEditing = nullptr;

  // Cells take plain text; the escaping shows only in the serialised document, where & becomes
  // &amp;.
  tree.SetText(attribute, 1, L"2 & 3");
  tree.SetText(comment, 0, L"changed");
  EXPECT_NE(tree.GetXml().find(L"a=\"2 &amp; 3\""), std::wstring::npos);
  EXPECT_NE(tree.GetXml().find(L"<!--changed-->"), std::wstring::npos);
  // A leaf edited to empty loses its texts, and the tree its text node.
  tree.SetText(leaf, 1, L"");
  EXPECT_NE(tree.GetXml().find(L"<leaf/>"), std::wstring::npos);
  EXPECT_TRUE(leaf->Children.empty());
  EXPECT_EQ(tree.Text(leaf, 1), L"");
  tree.SetText(leaf, 1, L"new <text>");
  EXPECT_NE(tree.GetXml().find(L"<leaf>new &lt;text&gt;</leaf>"), std::wstring::npos);
}

TEST_F(TXMLTreeTest, NewNodesAskForNamesAndRefresh) {
  tree.SetXml(L"<r><a/></r>");
  PVirtualNode r = tree.RootNode()->Children[0].get();
  tree.answer.clear();
  EXPECT_FALSE(tree.NewNode(r, 5, nullptr, false, false, L"v"));
  EXPECT_EQ(tree.caption, L"Create new Element");
  EXPECT_EQ(tree.prompt, L"Please enter the name for this Element:");
  // The spaces make this an invalid XML name, so the call fails although the prompt was answered.
  tree.answer = L"not a name";
  EXPECT_FALSE(tree.NewNode(r, 4, nullptr, false, false, L"v"));
  EXPECT_EQ(tree.caption, L"Create new Attribute");

  // With the name given as the last argument, no answer is needed. The fourth argument is true for
  // the two nodes that land inside r and false for the comment that lands before a.
  EXPECT_TRUE(tree.NewNode(r, 6, nullptr, true, false, L"text", L"b"));
  EXPECT_TRUE(tree.NewNode(r, 4, nullptr, true, true, L"1", L"k"));
  r = tree.RootNode()->Children[0].get();
  PVirtualNode a = Child(r, L"r/a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(tree.NewNode(a, 2, nullptr, false, true, L"before a"));
  // The text after b holds a carriage return and a line feed; the serialiser writes the first as a
  // character reference, hence &#xD; ahead of the line break.
  EXPECT_EQ(tree.GetXml(),
            L"<?xml version=\"1.0\"?>\n<r k=\"1\"><!--before a--><a/><b>text</b>&#xD;\n</r>\n");
  r = tree.RootNode()->Children[0].get();
  EXPECT_NE(Child(r, L"r/b"), nullptr);
  EXPECT_NE(Child(r, L"r/@k"), nullptr);
}

TEST_F(TXMLTreeTest, BandsPaintEachLevelInItsNodesColour) {
  tree.SetXml(L"<r a=\"1\"><!--c--><leaf>t</leaf><p><q>x</q></p></r>");
  tree.FullExpand();
  QApplication::processEvents();
  const QImage picture = tree.grab().toImage();
  // The saved picture is only for looking at; the checks below read a separate grab of the
  // viewport, which shares its coordinates with CellRect.
  picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/xml-tree.png"));
  PVirtualNode r = tree.RootNode()->Children[0].get();
  PVirtualNode leaf = Child(r, L"r/leaf");
  const QRect cell = tree.CellRect(leaf, 1);
  // Three pixels in from the right edge, the point misses the short text "t" and hits plain
  // background.
  const QPoint inViewport(cell.right() - 3, cell.center().y());
  const QImage viewport = tree.viewport()->grab().toImage();
  EXPECT_EQ(viewport.pixelColor(inViewport), tree.NodeBackColor(leaf));
  // The first indentation band of the leaf's row has the colour of its level-one ancestor.
  const QRect row = tree.CellRect(leaf, 0);
  EXPECT_EQ(viewport.pixelColor(QPoint(2, row.center().y())), tree.NodeBackColor(r));
}

}  // namespace
