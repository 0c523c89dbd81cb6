#pragma once
// An XML document as a tree with a name and a value column: comments, texts, attribute values and
// leaf elements are edited in place, and new nodes added. The nodes are made lazily, one level
// when a node is initialised; the type-ahead filter of the string tree works on it too.
#include <QColor>
#include <QPoint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/Controls/VTControls/XMLTreeDocument.h"

namespace VTControls {

// A document that did not parse; the message is the one the user sees.
class EXMLTreeParseError : public std::runtime_error {
 public:
  explicit EXMLTreeParseError(std::wstring message);
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

enum TAutoExpand { aeDisabled, aeRootNodes, aeFullExpand };
enum TGridMode { gmCustom, gmNoGrid, gmNormal, gmBands };

class TXMLTree : public TVTFilterableStringTree {
  Q_OBJECT

 public:
  explicit TXMLTree(QWidget* owner = nullptr);
  ~TXMLTree() override;

  std::function<void(TXMLTree* Sender, PVirtualNode Node, TXMLNode& NewXmlNode, int& NewNodeType,
                     bool& Add)>
      OnCheckNode;
  std::function<void(TXMLTree* Sender, PVirtualNode ParentNode, TXMLNode XmlNode, int NodeType,
                     QColor& BackColor)>
      OnGetBackColor;
  std::function<void(TXMLTree* Sender, PVirtualNode ParentNode, int NodeType, QColor& BackColor)>
      OnGetBackColorSimple;

  // Throws EXMLTreeParseError and keeps the document shown when the text does not parse.
  void SetXml(const std::wstring& text);
  std::wstring GetXml();
  TXMLDocument ParseXml(const std::wstring& text);
  void SetXmlDoc(TXMLDocument document);
  TXMLDocument GetXmlDoc();
  void Clear();
  const std::vector<std::wstring>& XmlNamespaces() const { return FXmlNamespaces; }
  void SetXmlNamespaces(std::vector<std::wstring> prefixes) { FXmlNamespaces = std::move(prefixes); }
  int ValueColumn() const { return FValueColumn; }
  void SetValueColumn(int value);
  TAutoExpand AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(TAutoExpand value) { FAutoExpand = value; }
  TGridMode GridMode() const { return FGridMode; }
  void SetGridMode(TGridMode value);
  bool UseTextNodes() const { return FUseTextNodes; }
  void SetUseTextNodes(bool value) { FUseTextNodes = value; }
  bool HideDocumentElement() const { return FHideDocumentElement; }
  void SetHideDocumentElement(bool value) { FHideDocumentElement = value; }
  QPoint LastParseErrorPos() const { return FLastParseErrorPos; }  // x = column, y = line
  int LastParseErrorCode() const { return FLastParseErrorCode; }

  std::wstring GetXmlPath(TXMLNode xmlNode) const;
  PVirtualNode FindNode(const std::wstring& query, bool DoInit, bool DoExpand);
  void RefreshNode(PVirtualNode node, bool Parent);
  // False when nothing was added (no name given, or a name that is not an XML name).
  bool NewNode(PVirtualNode node, int newNodeType, TXMLNode xmlNode, bool AddBreak, bool Before,
               const std::wstring& value, std::wstring name = {});
  std::wstring GetXmlStr(TXMLNode xmlNode) const;
  std::wstring NodeXmlText(PVirtualNode node) const;
  void ExpandedStateClear();
  void ExpandedStateSave();
  void ExpandedStateRestore();

  TXMLNode XmlNode(PVirtualNode node) const;
  int NodeKind(PVirtualNode node) const;
  std::wstring NodePath(PVirtualNode node) const;
  QColor NodeBackColor(PVirtualNode node) const;

 protected:
  // Asks the user for the name of a new attribute or element; false when cancelled.
  virtual bool AskNodeName(const std::wstring& caption, const std::wstring& prompt,
                           std::wstring& name);

  std::wstring DoGetText(PVirtualNode node, int column, TVSTTextType textType) const override;
  void DoNewText(PVirtualNode node, int column, const std::wstring& text) override;
  void DoInitNode(PVirtualNode node) override;
  void DoFreeNode(PVirtualNode node) override;
  QVariant DoGetNodeData(PVirtualNode node, int column, int role) const override;
  bool DoCanEdit(PVirtualNode node, int column) const override;
  void DoExpandedChanged(PVirtualNode node, bool expanded) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  int AddChildren(PVirtualNode parent, TXMLNode xmlNode);
  void RebuildChildren(PVirtualNode node);
  void RestoreExpanded(PVirtualNode node);
  static int KindOf(TXMLNode node);

  TXMLDocument FXmlDoc;
  std::vector<std::wstring> FXmlNamespaces;
  int FValueColumn = 1;
  TAutoExpand FAutoExpand = aeRootNodes;
  TGridMode FGridMode = gmBands;
  bool FUseTextNodes = false;
  bool FHideDocumentElement = false;
  QPoint FLastParseErrorPos;
  int FLastParseErrorCode = 0;
  bool InAddChildren = false;
  struct {
    std::vector<std::wstring> Paths;
    bool InUse = false;
    std::wstring TopPath, FocPath;
    PVirtualNode TopFound = nullptr, FocFound = nullptr;
  } FExpandedState;
};

}  // namespace VTControls
