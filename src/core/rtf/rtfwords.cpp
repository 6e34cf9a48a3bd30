// The reader's handling of control words, by destination.
#include "rtf/itemprops.h"
#include "rtf/rtfparser.h"

namespace {

int Clamp(int v, int lo, int hi) {
    return qBound(lo, v, hi);
}

// Lengths beyond 22 inches (the largest RTF page) are damage, not layout.
int Twips(int v) {
    return Clamp(v, -31680, 31680);
}

bool On(bool hasParam, int param) {
    return !hasParam || param != 0;
}

} // namespace

void TRtfParser::controlWord(std::string_view word, bool hasParam, int param) {
    const TRtfKw kw = LookupRtfKeyword(word);
    // The \* flag covers only the word right after it, so it is read and cleared before any early
    // return; otherwise a word in a skipped group would leave the flag set for the next word.
    const bool starred = m_star;
    m_star = false;
    // Inside a skipped group, or while m_overflow is above zero, control words have no effect at
    // all.
    if (top().dest == Dest::Skip || m_overflow > 0)
        return;
    if (m_ucSkip > 0 && kw != TRtfKw::k_u) {
        // A fallback character written as a control word is part of what \uc skips.
        switch (kw) {
        case TRtfKw::k_emdash:
        case TRtfKw::k_endash:
        case TRtfKw::k_bullet:
        case TRtfKw::k_lquote:
        case TRtfKw::k_rquote:
        case TRtfKw::k_ldblquote:
        case TRtfKw::k_rdblquote:
        case TRtfKw::k_emspace:
        case TRtfKw::k_enspace:
        case TRtfKw::k_tab:
            --m_ucSkip;
            return;
        default:
            // Any other word ends the fallback early. The rest of the count is dropped, so the
            // text that follows is kept.
            m_ucSkip = 0;
        }
    }
    // Bytes gathered from \'hh escapes are decoded before the word acts, so text written before
    // the word stays ahead of whatever the word adds.
    if (kw != TRtfKw::k_u)
        flushBytes();
    // Words that open a destination, or that mark a field or its result, are fully handled there.
    if (destinationWord(kw, starred))
        return;
    // Character styles are written {\*\cs10 ...} so older readers skip them; we read them.
    if (starred && !(kw == TRtfKw::k_cs && top().dest == Dest::StyleSheet)) {
        top().dest = Dest::Skip;
        return;
    }
    Group& g = top();
    switch (kw) {
    case TRtfKw::k_u: {
        int v = param;
        if (v < 0)
            v += 65536;
        appendChar(v >= 0 && v <= 0xFFFF ? char16_t(v) : char16_t(0xFFFD));
        m_ucSkip = g.uc;
        return;
    }
    case TRtfKw::k_uc:
        g.uc = Clamp(param, 0, 16);
        return;
    default:
        break;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (kw == TRtfKw::k_f) {
            // \f gives the number of the entry being read, limited to 0..2^20.
            m_fontNum = Clamp(param, 0, 1 << 20);
        } else if (kw == TRtfKw::k_fcharset) {
            // \fcharset sets the code page only when none is set yet. A supported \cpg replaces
            // the code page wherever it comes in the entry.
            if (m_font.codepage == 0)
                m_font.codepage = CodePageForCharset(param);
        } else if (kw == TRtfKw::k_cpg && IsCodePageSupported(param)) {
            m_font.codepage = param;
        }
        return;
    case Dest::ColorTable:
        if (kw == TRtfKw::k_red || kw == TRtfKw::k_green || kw == TRtfKw::k_blue) {
            // Each component is clamped to 0..255. m_colorSet records that this entry gave at
            // least one component.
            const int v = Clamp(param, 0, 255);
            (kw == TRtfKw::k_red ? m_red : kw == TRtfKw::k_green ? m_green : m_blue) = v;
            m_colorSet = true;
        }
        return;
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
        // List ids and level properties are gathered here at any depth of the list table. The
        // level's number format code is mapped through ListKindForNfc.
        if (kw == TRtfKw::k_listid)
            m_listId = param;
        else if (kw == TRtfKw::k_levelnfc || kw == TRtfKw::k_levelnfcn)
            m_level.kind = ListKindForNfc(param);
        else if (kw == TRtfKw::k_levelstartat)
            m_level.start = param;
        return;
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
        // The override's list id and its \ls number are gathered for the override entry being
        // read.
        if (kw == TRtfKw::k_listid)
            m_listId = param;
        else if (kw == TRtfKw::k_ls)
            m_overrideLs = param;
        return;
    case Dest::OldList:
        // Old-style numbering words set the kind, the start number and whether this level shows no
        // number. Other words are ignored.
        switch (kw) {
        case TRtfKw::k_pnlvlblt:
            m_pnKind = TRtfListKind::Bullet;
            break;
        case TRtfKw::k_pnlvlcont:
            m_pnNoNumber = true;
            break;
        case TRtfKw::k_pndec:
            m_pnKind = TRtfListKind::Decimal;
            break;
        case TRtfKw::k_pnucltr:
            m_pnKind = TRtfListKind::UpperAlpha;
            break;
        case TRtfKw::k_pnlcltr:
            m_pnKind = TRtfListKind::LowerAlpha;
            break;
        case TRtfKw::k_pnucrm:
            m_pnKind = TRtfListKind::UpperRoman;
            break;
        case TRtfKw::k_pnlcrm:
            m_pnKind = TRtfListKind::LowerRoman;
            break;
        case TRtfKw::k_pnstart:
            m_pnStart = param;
            break;
        default:
            break;
        }
        return;
    case Dest::Pict:
        // Format words store a small format code, and several words share one code. Size and scale
        // words store their raw parameters, unclamped.
        switch (kw) {
        case TRtfKw::k_pngblip:
            m_pict.format = 1;
            break;
        case TRtfKw::k_jpegblip:
            m_pict.format = 2;
            break;
        case TRtfKw::k_emfblip:
        case TRtfKw::k_wmetafile:
        case TRtfKw::k_macpict:
        case TRtfKw::k_pmmetafile:
            m_pict.format = 3;
            break;
        case TRtfKw::k_dibitmap:
        case TRtfKw::k_wbitmap:
            m_pict.format = 4;
            break;
        case TRtfKw::k_picw:
            m_pict.w = param;
            break;
        case TRtfKw::k_pich:
            m_pict.h = param;
            break;
        case TRtfKw::k_picwgoal:
            m_pict.goalW = param;
            break;
        case TRtfKw::k_pichgoal:
            m_pict.goalH = param;
            break;
        case TRtfKw::k_picscalex:
            m_pict.scaleX = param;
            break;
        case TRtfKw::k_picscaley:
            m_pict.scaleY = param;
            break;
        default:
            break;
        }
        return;
    case Dest::StyleSheet:
        // \s and \cs give the number of the style being defined. \cs also marks it as a character
        // style.
        if (kw == TRtfKw::k_s) {
            m_styleNum = param;
            return;
        }
        if (kw == TRtfKw::k_cs) {
            m_styleNum = param;
            m_styleIsChar = true;
            return;
        }
        if (kw == TRtfKw::k_ds || kw == TRtfKw::k_ts) {
            m_styleUsable = false; // section and table styles are not applied
            return;
        }
        // Other words in a style entry set character and paragraph properties in the current
        // group, just as in body text; the style takes them from there.
        charOrParaWord(kw, hasParam, param);
        return;
    case Dest::Text:
        break;
    // Any destination not named above ignores the words that remain.
    default:
        return;
    }

    switch (kw) {
    case TRtfKw::k_par:
    // \sect and \column are treated only as paragraph ends.
    case TRtfKw::k_sect:
    case TRtfKw::k_column:
        finishParagraph(true);
        return;
    case TRtfKw::k_page:
        // \page becomes a break before the next paragraph only outside tables: both the builder's
        // depth and the paragraph's table level must be 0. Inside a table it is ignored.
        if (m_tables.depth() == 0 && g.para.tableLevel() == 0) {
            finishParagraph(true);
            m_breakNext = true;
        }
        return;
    case TRtfKw::k_line:
        // \line is a line break inside the paragraph, written as U+2028.
        appendChar(0x2028);
        return;
    case TRtfKw::k_tab:
        appendChar(u'\t');
        return;
    case TRtfKw::k_emdash:
        appendChar(0x2014);
        return;
    case TRtfKw::k_endash:
        appendChar(0x2013);
        return;
    case TRtfKw::k_bullet:
        appendChar(0x2022);
        return;
    case TRtfKw::k_lquote:
        appendChar(0x2018);
        return;
    case TRtfKw::k_rquote:
        appendChar(0x2019);
        return;
    case TRtfKw::k_ldblquote:
        appendChar(0x201C);
        return;
    case TRtfKw::k_rdblquote:
        appendChar(0x201D);
        return;
    case TRtfKw::k_emspace:
        appendChar(0x2003);
        return;
    case TRtfKw::k_enspace:
        appendChar(0x2002);
        return;
    case TRtfKw::k_qmspace:
        appendChar(0x2005);
        return;
    case TRtfKw::k_zwj:
        appendChar(0x200D);
        return;
    case TRtfKw::k_zwnj:
        appendChar(0x200C);
        return;
    case TRtfKw::k_zwbo:
        appendChar(0x200B);
        return;
    case TRtfKw::k_ltrmark:
        appendChar(0x200E);
        return;
    case TRtfKw::k_rtlmark:
        appendChar(0x200F);
        return;
    case TRtfKw::k_ansi:
        m_docCodePage = CodePage::Ansi;
        return;
    case TRtfKw::k_mac:
        // \mac, \pc and \pca each select a fixed code page number.
        m_docCodePage = 10000;
        return;
    case TRtfKw::k_pc:
        m_docCodePage = 437;
        return;
    case TRtfKw::k_pca:
        m_docCodePage = 850;
        return;
    case TRtfKw::k_ansicpg:
        // An unsupported \ansicpg value leaves the earlier code page in force.
        if (IsCodePageSupported(param))
            m_docCodePage = param;
        return;
    case TRtfKw::k_deff:
        // It belongs to the header; deeper down it would cost a pass over every open group.
        if (m_stack.size() > 2)
            return;
        m_defaultFont = Clamp(param, 0, 1 << 20);
        // Groups already open that have no font yet (font < 0) take the new default. Without this,
        // text in those groups would keep no font number.
        for (Group& grp : m_stack)
            if (grp.ch.font < 0)
                grp.ch.font = m_defaultFont;
        return;
    case TRtfKw::k_paperw:
    case TRtfKw::k_pgwsxn:
        // \paperw always sets the width. The section word \pgwsxn only fills it in while no width
        // is set, so a later \paperw still overrides it. Values outside 1..31680 twips are
        // ignored.
        if (param > 0 && param <= 31680 && (kw == TRtfKw::k_paperw || m_paperW == 0))
            m_paperW = param;
        return;
    case TRtfKw::k_paperh:
    case TRtfKw::k_pghsxn:
        if (param > 0 && param <= 31680 && (kw == TRtfKw::k_paperh || m_paperH == 0))
            m_paperH = param;
        return;
    case TRtfKw::k_margl:
    case TRtfKw::k_margt:
    case TRtfKw::k_margr:
    case TRtfKw::k_margb:
    case TRtfKw::k_marglsxn:
    case TRtfKw::k_margtsxn:
    case TRtfKw::k_margrsxn:
    case TRtfKw::k_margbsxn: {
        // Margins outside 0..31680 twips are dropped whole, not clamped.
        if (param < 0 || param > 31680)
            return;
        const bool sect = kw == TRtfKw::k_marglsxn || kw == TRtfKw::k_margtsxn ||
                          kw == TRtfKw::k_margrsxn || kw == TRtfKw::k_margbsxn;
        // Sides are indexed 0 left, 1 top, 2 right and 3 bottom. Section margins go to
        // m_sectMargin and document margins go to m_margin.
        const int side = (kw == TRtfKw::k_margl || kw == TRtfKw::k_marglsxn)   ? 0
                         : (kw == TRtfKw::k_margt || kw == TRtfKw::k_margtsxn) ? 1
                         : (kw == TRtfKw::k_margr || kw == TRtfKw::k_margrsxn) ? 2
                                                                               : 3;
        (sect ? m_sectMargin : m_margin)[side] = param;
        return;
    }
    case TRtfKw::k_cs: {
        // A character style changes only what it sets; the text around it keeps the rest.
        const auto it = m_charStyles.constFind(param);
        if (it == m_charStyles.cend())
            return;
        // A property is copied only where the style differs from plain text with the default font.
        // A style that sets only \b leaves the surrounding text's font, size and colours alone.
        TRtfCharProps plain;
        plain.font = m_defaultFont;
        const TRtfCharProps& st = *it;
        TRtfCharProps& ch = g.ch;
        if (st.font != plain.font)
            ch.font = st.font;
        if (st.halfPoints != plain.halfPoints)
            ch.halfPoints = st.halfPoints;
        // On/off properties are ORed, so a character style can turn bold on but never off.
        ch.bold = ch.bold || st.bold;
        ch.italic = ch.italic || st.italic;
        ch.strike = ch.strike || st.strike;
        ch.overline = ch.overline || st.overline;
        ch.hidden = ch.hidden || st.hidden;
        if (st.underline != plain.underline)
            ch.underline = st.underline;
        if (st.foreground != plain.foreground)
            ch.foreground = st.foreground;
        if (st.background != plain.background)
            ch.background = st.background;
        if (st.underlineColor != plain.underlineColor)
            ch.underlineColor = st.underlineColor;
        if (st.vAlign != plain.vAlign)
            ch.vAlign = st.vAlign;
        if (st.caps != plain.caps)
            ch.caps = st.caps;
        return;
    }
    case TRtfKw::k_s: {
        const auto it = m_styles.constFind(param);
        if (it == m_styles.cend())
            return;
        // A paragraph style replaces the group's paragraph and character properties wholesale.
        // Table membership, list membership and the link target are kept, so a styled paragraph
        // stays in its table or list and linked text stays linked.
        const TRtfParaProps keep = g.para;
        const QString href = g.ch.href;
        g.para = it->para;
        g.para.inTable = keep.inTable;
        g.para.nestLevel = keep.nestLevel;
        g.para.listOverride = keep.listOverride;
        g.para.listLevel = keep.listLevel;
        g.ch = it->ch;
        g.ch.href = href;
        return;
    }
    default:
        break;
    }
    // Remaining body-text words go to tableWord and then to charOrParaWord. Each ignores words it
    // does not handle, so a word may act in both.
    tableWord(kw, hasParam, param);
    charOrParaWord(kw, hasParam, param);
}

// Returns true when the word was used as a destination or marker. False sends it on to
// controlWord's ordinary handling.
bool TRtfParser::destinationWord(TRtfKw kw, bool starred) {
    Group& g = top();
    const Dest d = g.dest;
    // enter sets the group's destination and marks the group as owning it. It always returns true,
    // so cases can return its result directly.
    auto enter = [&](Dest dest) {
        g.dest = dest;
        g.destOwner = true;
        // A skipped group inside a font entry or a field instruction (\falt, \panose,
        // \datafield) leaves the text gathered around it alone.
        if (dest != Dest::Skip) {
            // A real destination starts with empty byte and text buffers, so nothing carries over
            // from the previous one.
            m_destBytes.clear();
            m_destText.clear();
        }
        return true;
    };
    switch (kw) {
    case TRtfKw::k_fonttbl:
        // Table state is reset as each table opens, so an entry never inherits values from an
        // earlier table in the file.
        m_fontNum = -1;
        m_font = TRtfFont();
        return enter(Dest::FontTable);
    case TRtfKw::k_colortbl:
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
        return enter(Dest::ColorTable);
    case TRtfKw::k_stylesheet:
        return enter(Dest::StyleSheet);
    case TRtfKw::k_listtable:
        return enter(Dest::ListTable);
    case TRtfKw::k_list:
        // \list counts only directly inside \listtable, and the cases below follow the same
        // pattern with their own parents. In the wrong place, the group is skipped.
        if (d != Dest::ListTable)
            return enter(Dest::Skip);
        m_list = ListDef();
        m_listId = 0;
        return enter(Dest::List);
    case TRtfKw::k_listlevel:
        if (d != Dest::List)
            return enter(Dest::Skip);
        m_level = ListLevel();
        return enter(Dest::ListLevel);
    case TRtfKw::k_leveltext:
        return enter(d == Dest::ListLevel ? Dest::LevelText : Dest::Skip);
    case TRtfKw::k_levelnumbers:
    case TRtfKw::k_listname:
    case TRtfKw::k_lfolevel:
        return enter(Dest::Skip);
    case TRtfKw::k_listoverridetable:
        return enter(Dest::ListOverrideTable);
    case TRtfKw::k_listoverride:
        if (d != Dest::ListOverrideTable)
            return enter(Dest::Skip);
        m_listId = 0;
        m_overrideLs = 0;
        return enter(Dest::ListOverride);
    case TRtfKw::k_pn:
        if (d != Dest::Text)
            return enter(Dest::Skip);
        // The old-style numbering state starts with no kind, numbers shown, a start of 1 and empty
        // text before and after.
        m_pnKind = TRtfListKind::None;
        m_pnNoNumber = false;
        m_pnStart = 1;
        m_pnBefore.clear();
        m_pnAfter.clear();
        return enter(Dest::OldList);
    case TRtfKw::k_pntxtb:
    case TRtfKw::k_pntxta:
        if (d != Dest::OldList)
            return enter(Dest::Skip);
        return enter(kw == TRtfKw::k_pntxtb ? Dest::OldListBefore : Dest::OldListAfter);
    case TRtfKw::k_pict:
        // The picture state is reset even when the picture group itself is skipped.
        m_pict = Picture();
        return enter(d == Dest::Text ? Dest::Pict : Dest::Skip);
    case TRtfKw::k_field:
        if (d != Dest::Text)
            return enter(Dest::Skip);
        // Past MaxFieldDepth no Field is pushed and the group is not marked, so a \fldinst group
        // inside it is skipped.
        if (int(m_fields.size()) >= MaxFieldDepth)
            return true; // too deep to track: its result still shows as text
        // g.field marks the group that holds the field. \fldinst is read only from a group
        // directly inside it.
        g.field = true;
        m_fields.push_back(Field());
        return true;
    case TRtfKw::k_fldinst:
        // The parent group is the second-to-last entry of m_stack. A \fldinst whose parent is not
        // a field group is skipped.
        return enter(d == Dest::Text && m_stack.size() >= 2 && m_stack[m_stack.size() - 2].field
                         ? Dest::FieldInst
                         : Dest::Skip);
    case TRtfKw::k_fldrslt:
        if (d != Dest::Text)
            return enter(Dest::Skip);
        // The result's text takes its link target from the innermost field's instruction through
        // g.ch.href. The destination stays Text, so the result shows as usual.
        if (!m_fields.empty()) {
            const QString href = hyperlinkTarget(m_fields.back().inst);
            if (!href.isEmpty())
                g.ch.href = href;
        }
        return true;
    case TRtfKw::k_background:
        // These destinations are read only when starred and in body text. Unstarred, or found
        // elsewhere, their groups are skipped.
        return enter(starred && d == Dest::Text ? Dest::Background : Dest::Skip);
    case TRtfKw::k_quillontag:
        return enter(starred && d == Dest::Text ? Dest::ItemTag : Dest::Skip);
    case TRtfKw::k_quillonname:
        return enter(starred && d == Dest::Text ? Dest::ItemName : Dest::Skip);
    case TRtfKw::k_quillonhr:
        return enter(starred && d == Dest::Text ? Dest::Ruler : Dest::Skip);
    case TRtfKw::k_shpinst:
    case TRtfKw::k_sp:
    case TRtfKw::k_shp:
        // Inside a background group, shape words leave the destination unchanged, so the \sn and
        // \sv words below can still be read.
        if (d == Dest::Background)
            return true;
        if (kw == TRtfKw::k_shp)
            return false; // its text and picture fallbacks come in \shprslt or \shpinst
        return enter(Dest::Skip);
    case TRtfKw::k_sn:
        return enter(d == Dest::Background ? Dest::ShapeName : Dest::Skip);
    case TRtfKw::k_sv:
        return enter(d == Dest::Background ? Dest::ShapeValue : Dest::Skip);
    case TRtfKw::k_header:
    case TRtfKw::k_headerl:
    case TRtfKw::k_headerr:
    case TRtfKw::k_headerf:
    case TRtfKw::k_footer:
    case TRtfKw::k_footerl:
    case TRtfKw::k_footerr:
    case TRtfKw::k_footerf:
        // When beginBand does not take the header or footer, its group is skipped.
        return beginBand(kw) || enter(Dest::Skip);
    case TRtfKw::k_shppict:
    case TRtfKw::k_nesttableprops:
    case TRtfKw::k_object:
    case TRtfKw::k_result:
    case TRtfKw::k_upr:
        return true; // their content is read as usual
    // \nonshppict and \nonesttables hold fallbacks for content already read from \shppict and the
    // nested-table words. The rest hold metadata, notes or data rather than body text.
    case TRtfKw::k_nonshppict:
    case TRtfKw::k_shprslt:
    case TRtfKw::k_nonesttables:
    case TRtfKw::k_info:
    case TRtfKw::k_footnote:
    case TRtfKw::k_annotation:
    case TRtfKw::k_xe:
    case TRtfKw::k_tc:
    case TRtfKw::k_txe:
    case TRtfKw::k_rxe:
    case TRtfKw::k_private:
    case TRtfKw::k_listtext:
    case TRtfKw::k_pntext:
    case TRtfKw::k_ud:
    case TRtfKw::k_do:
    case TRtfKw::k_comment:
    case TRtfKw::k_template:
    case TRtfKw::k_docvar:
    case TRtfKw::k_ftnsep:
    case TRtfKw::k_ftnsepc:
    case TRtfKw::k_aftnsep:
    case TRtfKw::k_aftnsepc:
    case TRtfKw::k_revtbl:
    case TRtfKw::k_filetbl:
    case TRtfKw::k_pgdsctbl:
    case TRtfKw::k_mmathPr:
    case TRtfKw::k_xmlnstbl:
    case TRtfKw::k_listpicture:
    case TRtfKw::k_generator:
    case TRtfKw::k_htmltag:
    case TRtfKw::k_mhtmltag:
    // Destinations that never hold body text. Writers star them, but damaged files lose the
    // \* and their hex digits, style names and characters must not show as text.
    case TRtfKw::k_themedata:
    case TRtfKw::k_colorschememapping:
    case TRtfKw::k_datastore:
    case TRtfKw::k_latentstyles:
    case TRtfKw::k_lsdlockedexcept:
    case TRtfKw::k_panose:
    case TRtfKw::k_rsidtbl:
    case TRtfKw::k_fchars:
    case TRtfKw::k_lchars:
    case TRtfKw::k_falt:
    case TRtfKw::k_fname:
    case TRtfKw::k_fontemb:
    case TRtfKw::k_fontfile:
    case TRtfKw::k_bkmkstart:
    case TRtfKw::k_bkmkend:
    case TRtfKw::k_userprops:
    case TRtfKw::k_protusertbl:
    case TRtfKw::k_oldcprops:
    case TRtfKw::k_oldpprops:
    case TRtfKw::k_oldsprops:
    case TRtfKw::k_oldtprops:
    case TRtfKw::k_wgrffmtfilter:
    case TRtfKw::k_defchp:
    case TRtfKw::k_defpap:
    case TRtfKw::k_password:
    case TRtfKw::k_passwordhash:
    case TRtfKw::k_objdata:
    case TRtfKw::k_objclass:
    case TRtfKw::k_objname:
    case TRtfKw::k_objalias:
    case TRtfKw::k_blipuid:
    case TRtfKw::k_picprop:
    case TRtfKw::k_keycode:
    case TRtfKw::k_pgdsc:
    case TRtfKw::k_pnseclvl:
    case TRtfKw::k_factoidname:
    case TRtfKw::k_xmlattrname:
    case TRtfKw::k_xmlattrvalue:
    case TRtfKw::k_xmlname:
    case TRtfKw::k_xmlopen:
    case TRtfKw::k_xmlclose:
    case TRtfKw::k_atnid:
    case TRtfKw::k_atnauthor:
    case TRtfKw::k_atndate:
    case TRtfKw::k_atnref:
    case TRtfKw::k_atnparent:
    case TRtfKw::k_atntime:
    case TRtfKw::k_atrfstart:
    case TRtfKw::k_atrfend:
    case TRtfKw::k_datafield:
    case TRtfKw::k_ffname:
    case TRtfKw::k_ffdeftext:
    case TRtfKw::k_ffformat:
    case TRtfKw::k_ffhelptext:
    case TRtfKw::k_ffstattext:
    case TRtfKw::k_ffentrymcr:
    case TRtfKw::k_ffexitmcr:
    case TRtfKw::k_ffl:
    case TRtfKw::k_hlloc:
    case TRtfKw::k_hlsrc:
    case TRtfKw::k_hlfr:
    case TRtfKw::k_title:
    case TRtfKw::k_subject:
    case TRtfKw::k_author:
    case TRtfKw::k_manager:
    case TRtfKw::k_company:
    case TRtfKw::k_operator:
    case TRtfKw::k_category:
    case TRtfKw::k_keywords:
    case TRtfKw::k_doccomm:
    case TRtfKw::k_hlinkbase:
    case TRtfKw::k_nextfile:
        return enter(Dest::Skip);
    default:
        // Words that are not destinations return false and go on to ordinary handling.
        return false;
    }
}

// Sets the top group's character and paragraph properties from one word. Words it does not handle
// do nothing.
void TRtfParser::charOrParaWord(TRtfKw kw, bool hasParam, int param) {
    TRtfCharProps& ch = top().ch;
    TRtfParaProps& para = top().para;
    switch (kw) {
    case TRtfKw::k_plain: {
        // \plain resets character properties to their defaults but keeps the default font and the
        // link target, so plain text inside a link result stays linked.
        const QString href = ch.href;
        ch = TRtfCharProps();
        ch.font = m_defaultFont;
        ch.href = href;
        break;
    }
    case TRtfKw::k_f:
        ch.font = Clamp(param, 0, 1 << 20);
        break;
    case TRtfKw::k_fs:
        // \fs with no parameter resets the size to 24 half-points. Otherwise the size is clamped
        // to 2..3276 half-points, which is 1 to 1638 points.
        ch.halfPoints = hasParam ? Clamp(param, 2, 3276) : 24;
        break;
    case TRtfKw::k_b:
        ch.bold = On(hasParam, param);
        break;
    case TRtfKw::k_i:
        ch.italic = On(hasParam, param);
        break;
    case TRtfKw::k_strike:
    case TRtfKw::k_striked:
        ch.strike = On(hasParam, param);
        break;
    case TRtfKw::k_overline:
        ch.overline = On(hasParam, param);
        break;
    case TRtfKw::k_v:
        ch.hidden = On(hasParam, param);
        break;
    case TRtfKw::k_ul:
    case TRtfKw::k_uldb:
    case TRtfKw::k_ulth:
    case TRtfKw::k_ulw:
        ch.underline =
            On(hasParam, param) ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case TRtfKw::k_ulnone:
        ch.underline = QTextCharFormat::NoUnderline;
        break;
    case TRtfKw::k_uld:
    case TRtfKw::k_ulthd:
        ch.underline = QTextCharFormat::DotLine;
        break;
    case TRtfKw::k_uldash:
    case TRtfKw::k_ulthdash:
    case TRtfKw::k_ulldash:
        ch.underline = QTextCharFormat::DashUnderline;
        break;
    case TRtfKw::k_uldashd:
        ch.underline = QTextCharFormat::DashDotLine;
        break;
    case TRtfKw::k_uldashdd:
        ch.underline = QTextCharFormat::DashDotDotLine;
        break;
    case TRtfKw::k_ulwave:
    case TRtfKw::k_ulhwave:
    case TRtfKw::k_ululdbwave:
        ch.underline = QTextCharFormat::WaveUnderline;
        break;
    case TRtfKw::k_ulc:
        // Colour words store an index into the colour table, clamped to 0..65536, not a colour.
        ch.underlineColor = Clamp(param, 0, 1 << 16);
        break;
    case TRtfKw::k_cf:
        ch.foreground = Clamp(param, 0, 1 << 16);
        break;
    case TRtfKw::k_cb:
    case TRtfKw::k_highlight:
    case TRtfKw::k_chcbpat:
        // \cb, \highlight and \chcbpat all set the same background index, so the last one given
        // wins.
        ch.background = Clamp(param, 0, 1 << 16);
        break;
    case TRtfKw::k_super:
        ch.vAlign = QTextCharFormat::AlignSuperScript;
        break;
    case TRtfKw::k_sub:
        ch.vAlign = QTextCharFormat::AlignSubScript;
        break;
    case TRtfKw::k_nosupersub:
        ch.vAlign = QTextCharFormat::AlignNormal;
        break;
    case TRtfKw::k_up:
        ch.vAlign = param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        break;
    case TRtfKw::k_dn:
        ch.vAlign = param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        break;
    case TRtfKw::k_caps:
        ch.caps = On(hasParam, param) ? QFont::AllUppercase : QFont::MixedCase;
        break;
    case TRtfKw::k_scaps:
        ch.caps = On(hasParam, param) ? QFont::SmallCaps : QFont::MixedCase;
        break;

    case TRtfKw::k_pard: {
        // \pard also clears the current paragraph border side, so later width and colour words no
        // longer change a paragraph border.
        para = TRtfParaProps();
        m_paraBorderSide = 0;
        break;
    }
    case TRtfKw::k_ql:
        para.align = Qt::AlignLeft;
        break;
    case TRtfKw::k_qr:
        para.align = Qt::AlignRight;
        break;
    case TRtfKw::k_qc:
        para.align = Qt::AlignHCenter;
        break;
    case TRtfKw::k_qj:
    case TRtfKw::k_qd:
        para.align = Qt::AlignJustify;
        break;
    case TRtfKw::k_li:
    case TRtfKw::k_lin:
        // Indents and spacing are clamped to ±31680 twips by Twips.
        para.left = Twips(param);
        break;
    case TRtfKw::k_ri:
    case TRtfKw::k_rin:
        para.right = Twips(param);
        break;
    case TRtfKw::k_fi:
        para.firstLine = Twips(param);
        break;
    case TRtfKw::k_sb:
        para.spaceBefore = Twips(param);
        break;
    case TRtfKw::k_sa:
        para.spaceAfter = Twips(param);
        break;
    case TRtfKw::k_sl:
        para.lineSpacing = Twips(param);
        break;
    case TRtfKw::k_slmult:
        para.lineMultiple = On(hasParam, param);
        break;
    case TRtfKw::k_cbpat:
        para.shading = Clamp(param, 0, 1 << 16);
        break;
    case TRtfKw::k_keep:
        para.keepTogether = On(hasParam, param);
        break;
    case TRtfKw::k_quillonnowrap:
        para.noWrap = On(hasParam, param);
        break;
    case TRtfKw::k_pagebb:
        para.breakBefore = On(hasParam, param);
        break;
    case TRtfKw::k_outlinelevel:
        // Outline levels 0-8 are headings 1-9; 9 and beyond mean body text.
        para.heading = hasParam && param >= 0 && param < 9 ? param + 1 : 0;
        break;
    case TRtfKw::k_intbl:
        para.inTable = On(hasParam, param);
        break;
    case TRtfKw::k_itap:
        // Nesting is clamped to 0..MaxDepth, so the table builder never sees a deeper level.
        para.nestLevel = Clamp(param, 0, TRtfTableBuilder::MaxDepth);
        break;
    case TRtfKw::k_ls:
        para.listOverride = Clamp(param, 0, 1 << 20);
        break;
    case TRtfKw::k_ilvl:
        // List levels are clamped to 0..8, nine levels in all.
        para.listLevel = Clamp(param, 0, 8);
        break;
    case TRtfKw::k_tqr:
        // Tab type words set the kind of the next tab stop only. After each \tx or \tb the kind
        // returns to left.
        para.nextTabType = QTextOption::RightTab;
        break;
    case TRtfKw::k_tqc:
        para.nextTabType = QTextOption::CenterTab;
        break;
    case TRtfKw::k_tqdec:
        para.nextTabType = QTextOption::DelimiterTab;
        break;
    case TRtfKw::k_tx:
    case TRtfKw::k_tb:
        // A paragraph keeps at most 64 tabs. A negative position adds no tab but still resets the
        // next kind. \tb is stored as an ordinary tab at its position.
        if (para.tabs.size() < 64 && param >= 0) {
            QTextOption::Tab tab(TwipsToPx(Twips(param)), para.nextTabType);
            if (para.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            para.tabs.append(tab);
        }
        para.nextTabType = QTextOption::LeftTab;
        break;
    default:
        break;
    }
}

// Row-definition words build m_rowDef. Cell words change m_rowDef.pending until \cellx appends it.
// Style, width and colour words go to the cell side in m_borderSide or to the paragraph side in
// m_paraBorderSide, and each side-choosing word clears the other.
void TRtfParser::tableWord(TRtfKw kw, bool hasParam, int param) {
    Q_UNUSED(hasParam);
    TRtfCellDef& cell = m_rowDef.pending;
    auto setBorder = [&](int width) {
        if (m_borderSide >= 0)
            cell.border[m_borderSide] = width;
    };
    switch (kw) {
    case TRtfKw::k_trowd:
        // \trowd starts a fresh definition: cells, gap (108), left edge, alignment and header flag
        // return to their defaults, and no border side is current.
        m_rowDef = TRtfRowDef();
        m_borderSide = -1;
        m_paraBorderSide = 0;
        break;
    case TRtfKw::k_trgaph:
        m_rowDef.gap = Twips(param);
        break;
    case TRtfKw::k_trleft:
        m_rowDef.left = Twips(param);
        break;
    case TRtfKw::k_trhdr:
        m_rowDef.header = On(hasParam, param);
        break;
    case TRtfKw::k_trql:
    case TRtfKw::k_trqc:
    case TRtfKw::k_trqr:
        m_rowDef.align = kw == TRtfKw::k_trqc   ? Qt::AlignHCenter
                         : kw == TRtfKw::k_trqr ? Qt::AlignRight
                                                : Qt::AlignLeft;
        break;
    case TRtfKw::k_cellx:
        // \cellx closes the pending cell at its right edge. Past MaxColumns (63) the cell is
        // dropped, but the pending cell is still reset.
        cell.rightEdge = Twips(param);
        if (m_rowDef.cells.size() < TRtfTableBuilder::MaxColumns)
            m_rowDef.cells.append(cell);
        cell = TRtfCellDef();
        m_borderSide = -1;
        break;
    case TRtfKw::k_clmgf:
        cell.mergeFirst = true;
        break;
    case TRtfKw::k_clmrg:
        cell.mergeNext = true;
        break;
    case TRtfKw::k_clvmgf:
        cell.vMergeFirst = true;
        break;
    case TRtfKw::k_clvmrg:
        cell.vMergeNext = true;
        break;
    case TRtfKw::k_clcbpat:
        // The colour is looked up at once in m_colors. Index 0 or an index beyond the table gives
        // an invalid QColor.
        cell.background = param > 0 && param < m_colors.size() ? m_colors.at(param) : QColor();
        break;
    case TRtfKw::k_clvertalt:
        cell.vAlign = 0;
        break;
    case TRtfKw::k_clvertalc:
        cell.vAlign = 1;
        break;
    case TRtfKw::k_clvertalb:
        cell.vAlign = 2;
        break;
    case TRtfKw::k_clbrdrt:
        // Each \clbrdr word picks a side index (0 top, 1 left, 2 bottom, 3 right, as in
        // TRtfCellDef::border) for the words that follow, and stops them from changing a paragraph
        // border.
        m_paraBorderSide = 0;
        m_borderSide = 0;
        break;
    case TRtfKw::k_clbrdrl:
        m_paraBorderSide = 0;
        m_borderSide = 1;
        break;
    case TRtfKw::k_clbrdrb:
        m_paraBorderSide = 0;
        m_borderSide = 2;
        break;
    case TRtfKw::k_clbrdrr:
        m_paraBorderSide = 0;
        m_borderSide = 3;
        break;
    case TRtfKw::k_brdrt:
    case TRtfKw::k_brdrl:
    case TRtfKw::k_brdrb:
    case TRtfKw::k_brdrr:
    case TRtfKw::k_box:
        // A paragraph's border: the words after it (style, width, colour) are its own.
        m_borderSide = -1;
        m_paraBorderSide = kw == TRtfKw::k_brdrt   ? ParaProps::BorderTop
                           : kw == TRtfKw::k_brdrl ? ParaProps::BorderLeft
                           : kw == TRtfKw::k_brdrb ? ParaProps::BorderBottom
                           : kw == TRtfKw::k_brdrr ? ParaProps::BorderRight
                                                   : ParaProps::BorderBox;
        // The side is added at once, so \brdrt gives a top border even before any style word.
        top().para.borderSides |= m_paraBorderSide;
        break;
    case TRtfKw::k_brdrs:
    case TRtfKw::k_brdrth:
    case TRtfKw::k_brdrdb:
    case TRtfKw::k_brdrdot:
    case TRtfKw::k_brdrdash:
    case TRtfKw::k_brdrhair:
    case TRtfKw::k_brdrsh:
        // A style word on a cell side with no width yet sets 15 twips, so \clbrdrt\brdrs draws a
        // border. \brdrth, \brdrhair and \brdrsh draw solid.
        if (m_borderSide >= 0) {
            if (cell.border[m_borderSide] < 0)
                setBorder(15);
            cell.borderStyle[m_borderSide] =
                kw == TRtfKw::k_brdrdb     ? QTextFrameFormat::BorderStyle_Double
                : kw == TRtfKw::k_brdrdot  ? QTextFrameFormat::BorderStyle_Dotted
                : kw == TRtfKw::k_brdrdash ? QTextFrameFormat::BorderStyle_Dashed
                                           : QTextFrameFormat::BorderStyle_Solid;
        }
        break;
    case TRtfKw::k_brdrnone:
        // With no paragraph side current, m_paraBorderSide is 0 and no paragraph sides are
        // cleared.
        setBorder(-1);
        top().para.borderSides &= ~m_paraBorderSide;
        break;
    case TRtfKw::k_brdrw:
        // A cell side's width changes only after a style word has given it a border. Widths are
        // clamped to 1..300 twips.
        if (m_borderSide >= 0 && cell.border[m_borderSide] >= 0)
            setBorder(Clamp(param, 1, 300));
        if (m_paraBorderSide)
            top().para.borderWidth = Clamp(param, 1, 300);
        break;
    case TRtfKw::k_brdrcf:
        // Index 0 and out-of-range indexes leave the colour as it was, which is invalid and drawn
        // black unless set earlier.
        if (m_borderSide >= 0 && param > 0 && param < m_colors.size())
            cell.borderColor[m_borderSide] = m_colors.at(param);
        if (m_paraBorderSide && param > 0 && param < m_colors.size())
            top().para.borderColor = m_colors.at(param);
        break;
    case TRtfKw::k_cell:
        // \cell finishes the paragraph at level 1 and passes the row definition known so far to
        // the builder. \nestcell does the same at the paragraph's level, never below 2.
        finishParagraph(false, 1);
        m_tables.endCell(1, m_rowDef);
        break;
    case TRtfKw::k_nestcell: {
        const int level = qMax(2, top().para.tableLevel());
        finishParagraph(false, level);
        m_tables.endCell(level, m_rowDef);
        break;
    }
    case TRtfKw::k_row:
        // Text still pending is flushed before the row closes. The builder then gets the
        // definition in force now, which may have been written after the row's cells.
        flushText();
        m_tables.endRow(1, m_rowDef);
        break;
    case TRtfKw::k_nestrow:
        flushText();
        m_tables.endRow(qMax(2, top().para.tableLevel()), m_rowDef);
        break;
    default:
        break;
    }
}
