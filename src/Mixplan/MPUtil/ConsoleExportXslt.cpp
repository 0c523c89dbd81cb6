// The built-in style sheet of the console export ("IDH_CONSOLE_EXPORT_XSLT"): the console and
// its modules as absolutely positioned boxes, each control with the id, class and title by
// which the web mixer's scripts find it.
#include <string>

#include "Mixplan/MPUtil/ConsoleExport.h"

namespace Mixplan {

namespace {

// The values every control template reads of its view.
#define QRB_CTRL_VARS                                                        \
  "<xsl:variable name=\"VarDevID\" select=\"../device/@id\"/>\n"                   \
  "<xsl:variable name=\"CtrlID\" select=\"../iounit/@id_ctrl\"/>\n"                \
  "<xsl:variable name=\"Slot\" select=\"../iounit/@stripe\"/>\n"                   \
  "<xsl:variable name=\"DevIP\" select=\"//device_online[@id = $VarDevID]/@ip\"/>\n"
// Position and size of a drawn item, as the inside of a style attribute. The braces are XSLT
// attribute value templates, worked out for the draw_item being matched: with the default Scale of
// 0.47 a width of 100 becomes 47px. The writer has already scaled these numbers once, so a display
// 275 wide arrives as 103 and ends at 48.41px. The text has no closing semicolon; templates that
// add more styles start with one. An attribute the item lacks would come out as NaNpx, so an item
// drawn with this needs all four.
#define QRB_BOX_STYLE \
  "position:absolute;top:{@top * $Scale}px;left:{@left * $Scale}px;width:{@width * $Scale}px;height:{@height * $Scale}px"
// Puts the item's type and ID into the page as an HTML comment, for example Key 5, next to the
// element drawn for it. The blank needs its own xsl:text, since XSLT drops blank-only text between
// the elements of a style sheet. It reads the item's own attributes and none of the variables from
// QRB_CTRL_VARS, which is why the Speaker template can use it alone. The TFT template writes a
// comment of its own, with id_unit in place of the item's id.
#define QRB_ITEM_COMMENT                                                      \
  "<xsl:comment><xsl:value-of select=\"@type\"/><xsl:text> </xsl:text>"            \
  "<xsl:value-of select=\"@id\"/></xsl:comment>\n"

// The literal is joined from raw strings and the macros above. The XSL delimiter is needed because
// the text holds a closing bracket followed by a quote, as in the onclick handlers, which would
// end a plain raw string. The top hw_view becomes the page and those directly below it become
// empty module boxes. Their controls follow as siblings of the box, so top and left count from the
// console's div. A uctSubPart gets no box, its controls are just printed. The device, mixer and
// iounit elements are empty, so XSLT's built-in rules print nothing for them.
const char* const kCXStyleSheet =
    R"XSL(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
  xmlns:exslt="http://exslt.org/common"
  xmlns:math="http://exslt.org/math"
  xmlns:date="http://exslt.org/dates-and-times"
  xmlns:func="http://exslt.org/functions"
  xmlns:set="http://exslt.org/sets"
  xmlns:str="http://exslt.org/strings"
  xmlns:dyn="http://exslt.org/dynamic"
  xmlns:saxon="http://icl.com/saxon"
  xmlns:xalanredirect="org.apache.xalan.xslt.extensions.Redirect"
  xmlns:xt="http://www.jclark.com/xt"
  xmlns:libxslt="http://xmlsoft.org/XSLT/namespace"
  xmlns:test="http://xmlsoft.org/XSLT/"
  xmlns:qrb="qrb:qrb"
  extension-element-prefixes="exslt math date func set str dyn saxon xalanredirect xt libxslt test"
  exclude-result-prefixes="math str">
<xsl:output method="html" indent="yes" encoding="UTF-8"/>
<xsl:strip-space elements="*"/>
<xsl:param name="Scale" select="0.47"/>
<xsl:param name="ScaleKey" select="0.47"/>
<xsl:param name="DeviceID" select="0"/>
<xsl:param name="MixerID" select="0"/>
<xsl:param name="ConsoleID" select="0"/>

<xsl:template match="/qrb/project/hw_view">
<xsl:message>Convert XML to HTML for:  <xsl:value-of select="@label"/></xsl:message>
<html lang="en">
<head>
<title><xsl:value-of select="device/@label"/>_<xsl:value-of select="iounit/@label"/></title>
<xsl:comment> Device "<xsl:value-of select="device/@label"/>" ID: "<xsl:value-of select="device/@id"/>" </xsl:comment>
<xsl:comment/>
<meta name="viewport" content="user-scalable=no"/>
<script type="text/javascript" src="qrb_webmixer.min.js"></script>
<link rel="stylesheet" type="text/css" href="js/jquery-ui-1.12.1.custom/jquery-ui.min.css"/>
<script type="text/javascript" src="js/jquery-ui-1.12.1.custom/external/jquery/jquery.min.js"></script>
<script type="text/javascript" src="js/jquery-ui-1.12.1.custom/jquery-ui.min.js"></script>
<script type="text/javascript" src="js/jquery-ui-1.12.1.custom/jquery.ui.touch-punch.js"></script>
<script type="text/javascript" src="js/jquery-ui-1.12.1.custom/jquery.doubletap.js"></script>
<script type="text/javascript" src="js/math.min.js"></script>
<script type="text/javascript" src="js/complex.min.js"></script>
<link rel="stylesheet" type="text/css" href="/css/default.css"/>
</head>
<body style="-moz-user-select: none; -webkit-user-select: none; -ms-user-select:none; user-select:none;-o-user-select:none;" unselectable="on" onselectstart="return false;" onmousedown="return false;" onload="QRB_Console_Init();">
<xsl:comment>Console:<xsl:value-of select="@label"/>class=<xsl:value-of select="@class"/></xsl:comment>
<xsl:text>&#10;</xsl:text>
<xsl:comment>Scale:<xsl:value-of select="$Scale"/></xsl:comment>
<xsl:text>&#10;</xsl:text>
<div id="console{iounit/@id}" class="console" style="position:absolute;top:{@top * $Scale}px;left:{@left * $Scale}px;width:{@BBoxWidth * $Scale}px;height:{@BBoxHeight * $Scale}px">
<div id="Setup_1" class="SetupWnd">
<div id="SetupConten_1" class="SetupWnd-content" style="position:relative;">
<div style="width:100%;background-color:#cccccc;"><div style="padding:3px 3px 3px 3px;font-size:9pt;">Setup + Info View</div></div>
<div class="SetupPanel_Main" style="width:auto;height:auto;padding-top:20px;">
<div class="SetupCOL_1">QRB Hardware Configuration in Page:</div>
<div id="qrb_hw_info" class="txt_hw_info">NO QRB Hardware.</div>
<div class="BtnSetupClose" id="BtnSetupClose_0" value="Close" onclick="Menu1_Onlick(this)" style="position:absolute;bottom:5px;right:5px;">Close</div>
</div>
</div>
</div>
<script type="text/javascript">
var Modal = document.getElementById("Setup_1");
function Init_Custom() {
  document.getElementById("menu_1").onclick = Menu1_Onlick;
  window.onclick = Window_OnClick;
}
function Menu1_Onlick(sender) {
  Modal.style.display = (Modal.style.display == "block") ? "none" : "block";
}
function Window_OnClick(event) {
  if (event.target == Modal) Modal.style.display = "none";
}
function OnBlur_EditIP_(sender) {
  var address = document.getElementById("EditIP_0").value;
  if (typeof QRB_TFTInfos !== "undefined") { if (QRB_TFTInfos.length) QRB_TFTInfos[0].DeviceIP = address; }
  localStorage.setItem("DeviceIP", address);
  My_UpdateIPAndModuleID();
  console.log("Set new device address: " + address);
}
</script>
<div id="panel_top_1" style="white-space:nowrap;height:2em;width:100%;background-color:LightGoldenRodYellow;">
<div id="menu_1" class="menu_bars" style="position:absolute;top:0px;right:0px;"></div>
</div>
<div id="panel_top_1" style="white-space:nowrap;background-color:DarkKhaki;">
<xsl:apply-templates select="*"/>
</div>
</div>
<xsl:comment>State bar</xsl:comment>
</body>
</html>
</xsl:template>

<xsl:template match="/qrb/project/hw_view/hw_view[@class != 'uctSubPart']">
<xsl:comment>Module <xsl:value-of select="@label"/> class=<xsl:value-of select="@class"/></xsl:comment>
<xsl:text>&#10;</xsl:text>
<div id="module{iounit/@id}" class="module" style="position:absolute;top:{@top * $Scale}px;left:{@left * $Scale}px;width:{@BBoxWidth * $Scale}px;height:{@BBoxHeight * $Scale}px"></div>
<xsl:text>&#10;</xsl:text>
<xsl:apply-templates select="*"/>
<xsl:text>&#10;</xsl:text>
</xsl:template>

<xsl:template match="hw_view[@class = 'uctSubPart']">
<xsl:comment>SubPart elements, Module <xsl:value-of select="@label"/> class=<xsl:value-of select="@class"/></xsl:comment>
<xsl:text>&#10;</xsl:text>
<xsl:apply-templates select="*"/>
</xsl:template>

<xsl:template match="draw_item[@type = 'Key']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="button_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" class="qrb-hw-element" title="{$DevIP};{$CtrlID};7394;{$Slot};Key;{@hw_id};{@label};#FFFF00;#FF0000" style="position:absolute;top:{@top * $Scale}px;left:{@left * $Scale}px;;width:{@width * $Scale}px;height:{@height * $Scale}px;background-color:Silver;"></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'Display']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="display_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" title="{$DevIP};{$CtrlID};7394;{$Slot};Display;0;{@label}" class="display qrb-hw-element" style=")XSL" QRB_BOX_STYLE R"XSL(">
<div id="L1_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" style="width:100%;min-height:{(@height * $Scale) div 4}px;"></div>
<div id="L2_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" style="width:100%;min-height:{(@height * $Scale) div 4}px;"></div>
<div id="L3_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" style="width:100%;min-height:{(@height * $Scale) div 4}px;"></div>
<div id="L4_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" style="width:100%;min-height:{(@height * $Scale) div 4}px;"></div>
</div>
</xsl:template>

<xsl:template match="draw_item[@type = 'Encoder' and @pot != 'ptModule']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="encoder_D{$VarDevID}_Mod{$CtrlID}_S{$Slot}_{@hw_id}" class="QRBEncoderColoredOuter qrb-hw-element" title="{$DevIP};{$CtrlID};7394;{$Slot};Encoder;{@hw_id};{@label}" style=")XSL" QRB_BOX_STYLE R"XSL(;background-color:#{@bcolor};">
<div id="Inner{@type}{@id}" class="QRBEncoderColoredInner" style="position:absolute"><br/></div>
</div>
</xsl:template>

<xsl:template match="draw_item[@type = 'Speaker']">
)XSL" QRB_ITEM_COMMENT R"XSL(<div id="{@type}{@id}" class="{@type}" style=")XSL" QRB_BOX_STYLE R"XSL("><br/></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'Fader']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="{@type}_D{$VarDevID}_Ctrl{$CtrlID}_S{$Slot}_{@id}" class="qrb-hw-element" title="{$DevIP};{$CtrlID};7394;{$Slot};Fader;0;{@label};#FFFF00;#FF0000" style=")XSL" QRB_BOX_STYLE R"XSL(;background-color:Silver;"></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'FaderLED']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="{@type}_D{$VarDevID}_Ctrl{$CtrlID}_S{$Slot}_{@id}" class="qrb-hw-element" title="{$DevIP};{$CtrlID};7394;{$Slot};FaderLED;{@id};{@width};{@height};0x{@bcolor};0x{@pcolor}" style=")XSL" QRB_BOX_STYLE R"XSL(;background-color:Silver;"></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'FaderLevel']">
)XSL" QRB_CTRL_VARS QRB_ITEM_COMMENT R"XSL(<div id="{@type}_D{$VarDevID}_Ctrl{$CtrlID}_S{$Slot}" class="qrb-hw-element" title="{$DevIP};{$CtrlID};7394;{$Slot};FaderLevel;0;{@width * $Scale};{@height * $Scale}" style=")XSL" QRB_BOX_STYLE R"XSL("></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'TextExport']">
)XSL" QRB_CTRL_VARS R"XSL(<div id="{@type}_D{$VarDevID}_Ctrl{$CtrlID}_S{$Slot}_{@id}" class="QRBText" style=")XSL" QRB_BOX_STYLE R"XSL(;text-align:{@align};">
<xsl:choose>
<xsl:when test="draw_item[@type = 'TextLine']"><xsl:apply-templates select="draw_item[@type = 'TextLine']"/></xsl:when>
<xsl:otherwise><br/></xsl:otherwise>
</xsl:choose>
</div>
</xsl:template>

<xsl:template match="draw_item[@type = 'TextLine']">
<div class="QRBTextLine"><xsl:value-of select="@label"/></div>
</xsl:template>

<xsl:template match="draw_item[@type = 'TFT']">
)XSL" QRB_CTRL_VARS R"XSL(<xsl:comment><xsl:value-of select="@type"/><xsl:text> </xsl:text><xsl:value-of select="@id_unit"/>; Type: </xsl:comment>
<div style=")XSL" QRB_BOX_STYLE R"XSL(">
<div id="{@type}_D{$VarDevID}_{@id_unit}" title="{$DevIP};{@id_unit};1844;0;Tft;0;{@label};{@grid_width};{@grid_height}" class="TFTDisplay qrb-hw-element" style="width:100%;height:100%;border:none;"></div>
</div>
</xsl:template>

<xsl:template match="draw_tft_elem"/>
<xsl:template match="draw_item[@type = 'Encoder' and @pot = 'ptModule']"/>
<xsl:template match="draw_item[@type = 'KeyTextLine']"/>
<xsl:template match="draw_item[@type = 'EncoderInner']"/>
<xsl:template match="draw_item" priority="-1"/>

</xsl:stylesheet>
)XSL";

#undef QRB_CTRL_VARS
#undef QRB_BOX_STYLE
#undef QRB_ITEM_COMMENT

}  // namespace

// Hands out the sheet whose IDs and titles depend on the writer's attributes. A key with hw_id 12
// on device 1, controller 17, stripe 2 becomes button_D1_Mod17_S2_12. Its title starts with the ip
// of the device_online element that has the same device ID, and that field stays blank when there
// is none. Templates that test the type outrank the draw_item template with priority -1, which
// swallows the remaining kinds. Key text lines and TFT elements have empty templates, so they can
// show up only under another style sheet.
const std::string& ConsoleExportEmbeddedStyleSheet() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the language makes concurrent first calls wait for each other. The constructor reads up
  // to the first zero byte, so the sheet must not hold one. This is a byte string, unlike the wide
  // text of the document, and its XML header declares ISO-8859-1. The text stays within ASCII,
  // where the bytes mean the same in either encoding; a character beyond that has to go in as a
  // numeric character reference.
  static const std::string text(kCXStyleSheet);
  // Returned by reference, so a caller that wants to change the text works on its own copy.
  return text;
}

}  // namespace Mixplan
