#include "core/masterdata/pinyin_code.h"

#include <unicode/ucnv.h>

#include <array>
#include <mutex>
#include <string_view>

namespace {

// GB2312 sorts its level-1 characters by pinyin, so the initial of a level-1 character is
// fixed by its code: these are the codes where each initial letter's run begins (checked
// against ICU's readings of the characters on both sides of every edge). Position beats a
// transliterator here because Han-Latin picks one reading per character without context
// (长 → zhǎng), while the standard files 长 under its common reading cháng.
// A zero letter marks a vowel-initial run (a, e, o): those characters stay as they are.
struct InitialRun {
    int firstCode;
    char letter;
};
constexpr std::array<InitialRun, 23> kLevelOneRuns{{
    {0xB0A1, 0},   {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 0},   {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 0},   {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};
constexpr int kLevelOneLast = 0xD7F9;
constexpr int kLevelTwoFirst = 0xD8A1;
constexpr int kLevelTwoLast = 0xF7FE;

// GB2312 orders its level-2 characters by radical, not by sound, so each one's initial is
// listed: a row of 94 per lead byte D8–F7, '-' where the reading starts with a vowel. Made
// from ICU 72's Han-Latin reading of each character: a table, because building that
// transliterator takes a tenth of a second, which the first reagent shown had to wait for.
constexpr std::string_view kLevelTwoInitials =
    "CJWGNSPGCGN-GYPBTYYZDXYKYGTZJNMJQMBSGZSCYJSYYFPGKBZGYDYWJKGKLJSWKPJQHYJWRDZLSGMRYPYWWCCKZNKYYG"
    "TTNJJ-YKKZYTCJNMCYLQLYPYQFQRPZSLWBTGKJFYXJWZLTBNCXJJJJTXDTTSQZYCDXXHGCKBPHFFSSTYBGMXLPBYLLBHLX"
    "SMZMYJHS-JNGHDZQYKLGJHSGQZHXQGK-ZZWYSCSCJXY-YX-DZPMDSSMZJZQJYZCJJFWQJBDZBXGZNZCPWHKXHQKMWFBPBY"
    "DTJZZKQHYLYGXFPTYJYYZPSZLFCHMQSHGMXXSXJYQDCSBBQB-FSJYHWWGZKPYLQBGLDLCCTNM-YDDKSSNGYCSGXLYZ-YPN"
    "PTSDKDYLHGYMYLCXPYCJNDQJWQQXFYYFJL-JPZRXCCQWQQSBZKYMGPLBMJRQCFLNYMYQMSQTRBCJTHZTQFRXQHXMJJCJLX"
    "XGJMSHZKBSWY-MYLTXFSYDSGLYCJQXSJNQBSCTYHBFTDCYJDJWYGHQFRXWCKQKX-BPTLPXJZSRM-BWHJLBJSLYYSMDXLCL"
    "QKXLHXJRZJMFQHXHWYWSBHTRXXGLHQHFNMGYKLDYXZPYLGGSMTCFP-JJZYLJTY-NJGBJPLQGDZYQY-XBKYS-CJSZNSLYZH"
    "ZXLZCGHPXZHZNYTDSBCJKDLZYYFFYDL-BBGQYZKGGLDNDNYSKJSHDLYXBCGHXYPKDJMMZNGMMCLGWZSZXZJFZNMLZZTHCS"
    "YDBDLLSCDDNLKJYKJSYCJLK-HQ-SDKNHCSG-NHD--SHTCPLCPQYBSDMPJLPCJ-QLCDHJJYSPRCHNWJNLHLYYQYHWZPTCZG"
    "WWMZFFJQQQQYX-CLBHKDJXDGMMYDJXZLLSYGXGKJRYWZWYCLZMSSJZLDBYDCFCXYHLXCHYZJQSQQ-GMNYXPFRKSSBJLYXY"
    "SYGLNSCMHCWWMNZJJLXXHCHSYZSTTXRYCYXBYHCSMXJSZNPWGPXXT-YBG-JCXLYXDCCWZ-CWKCCSBNHCPDYZNFCYYTYCKX"
    "KYBSQKKYTQQXFCWCHCYK-LZQBSQYJQCCLMTHSYWHMKTLKJLYCXWH-QQHTQHQPQSQSCFYMMDMGBWHWLGSLLYSTLMLXPTHMJ"
    "HWLJZYHZJXHTXJLHXRSWLWZJCBXMHZQXSDZPMGFCSGLSXYMJSHXPJXWMYQKSMYPLRTHBXFTPMHYXLCHLHLZYLXGSSSSTCL"
    "SLDCLRPBHZHXYYFHBMGDMYCNQQWLQHJJCYWJZY-JJDHPBLQXTQKWHLCHQX-GTLXLJXMSLJHTZKZJ-CXJCJNMFBYCSFYWYB"
    "JZGNYSDZSQYRSLJPCLPWXSDW-JBJCBCN-YTWGMP-PCLYQPCLZXSBNMSGGFNZJJBZSFZYNDXHPLQKZCZW-LSBCCJXSYZGWK"
    "YPSGXFZFCDKHJGXTLQFSGDSLQWZKXTMHSBGZMJZRGLYJBPMLMSXLZJQQHZYJCZYDJWBWJKLDDPMJ-GXYHYLXHLQYQHKYCW"
    "CJMYYXN-TJHYCCXZPCQLBZWWYTWBQCMLPMYRJCCCXFPZNZZLJPLXXYZTZLGDLDCKLYRZZGQTGJHHGJLJ-XFGFJZSLCFDQZ"
    "LCLGJDJZSNZLLJPJQDCCLCJXMYZFTSXGCGSBRZXJQQCTZHGYQTJQQLZXJYLYLBCY-MCSTYLPDJBYR-GKLZYZHLYSZQLZNW"
    "CZCLLWJQJJJKDGJZ-LBBZPPGLGHTGZXYJHZMYCNQCYCYHBHGXK-MTXYXNBSKYZZGJZLQJDFCJXDYGJQJJPMGWGJJJPKQSB"
    "GBMMCJSSCLPQPDXCDYYKYPCJDDYYGYWRHJRTGZNYQLDKLJSZZGZQZJGDYKSHPZMTLCPWNJYFYZDJCNMW-SCYGLBTZCGMSS"
    "LLYXYSXSBSJSBBSGGHFJLYPMZJNLYYWDQSHZXTYYWHMCYHYWDBXBTLMSYYYFSXJCBDXXLHJHFSSXZQHFZMZCZTQCXZXRTT"
    "DJHNNYZQQMTQDMMGYYDXMJGDHCDYZBFF-LLZTDLTFXMXQZDNGWQDBDCDJDXBZGSQQDDJCMBKZFFXMKDMDSYYSZCMLJDSYN"
    "SPRSKMKMPCKLGTBQTFZSWTFGGLYPLLJZHGJJGYPZLTCSMCNBTJBQFKTHBYZGKPBBYMTDSSXTBNPDKL-YCJNYDDYKZDDHQH"
    "SDZSCT-RLLTKZLG-CLLKJLQJ-QNBDKKGHPJTZQKS-CSH-LQFMMGJNLYJBBTMLYZXDCJPLDLPCQDHZYCBZSCZBZMSLJFLKR"
    "ZJSNFRGJHXPDHYJYBZGDLQCS-ZGXLBLGYXTWM-BCH-CMWYJYZLLJJYHLGNDJLSLYGKDZPZXJYYZLWCXSZFGWYYDLYHCLJS"
    "CMBJHBLYZLYCBLYDPDQYSXQZBYTDKYXJYYCNRJMPDQGKLCLJBCTBJDDBBLBLCZQRPPXJCJLZCSHLT-LJNMDDDLNGK-THQH"
    "JHYKH-ZNMSHRPHQQJCHGMFPRXHJGDYCHGHLYRZQLCYQJNZSQTKQJYMSZSWLCFQQQXYFGGYPTQWLMCRNFKKFSYYLQBMQ-MM"
    "MYXCTPSHCPTXXZZSMPHPSHMCLMLDQFYQXSZYJDJJZZHQPDSZGLSTJBCKBXYQZYSGPSXQZQZRQTBDKYXZKHHGFLBCSMDLDG"
    "DZDBLZYYCXNNCSYBZBFGLZZXSWMSCCMQNJQSBDQSJTXXMBLTXZCLZSHZCXRQJGJYLXZFJPHYMZQQYDFQJJLZZNZJSDGZYG"
    "CTXMZYSCTLKPHTXHTLBJXJLXSCDQXCBBTJFQZFSLTJBTKQBXXJJLJCHCZDBZJDCZJDCPRNMQCJPFCZLCLZXZDMXMPHJSGZ"
    "GSZZQJYLWTJPFSY-XMCJBTZKYCWMYTZSJJLQCQLWZM-LBXYFBPNLSFHTGJW-JJXXGLLJSTGSHJQLZFKCGNNDSZFD-QFHBS"
    "-QTGYLBXMMYGSZLDYDQMJJRGBJTKGDHGKBLQKBDMBYLXWCXYTTYBKMRTJZXQJBHLMHMJJZMQ-SLDCYXYQDLQC-"
    "FYWYXQHZ";
static_assert(kLevelTwoInitials.size() == 32 * 94);

char levelOneInitial(int code) {
    char letter = 0;
    for (const InitialRun& run : kLevelOneRuns) {
        if (code < run.firstCode)
            break;
        letter = run.letter;
    }
    return letter;
}

char levelTwoInitial(int code) {
    const char letter = kLevelTwoInitials[((code >> 8) - 0xD8) * 94 + (code & 0xFF) - 0xA1];
    return letter == '-' ? 0 : letter;
}

// ICU's converter is expensive to create and not safe to share between threads unguarded,
// hence one instance behind a mutex.
class Readings {
public:
    static Readings& instance() {
        static Readings readings;
        return readings;
    }

    // The upper-case initial letter of `ch`, or 0 when it has none and stays as it is.
    char initialOf(char32_t ch) {
        std::lock_guard lock(mutex_);
        const int code = gb2312Code(ch);
        if (code >= kLevelOneRuns.front().firstCode && code <= kLevelOneLast)
            return levelOneInitial(code);
        if (code >= kLevelTwoFirst && code <= kLevelTwoLast)
            return levelTwoInitial(code);
        return 0;
    }

private:
    Readings() {
        UErrorCode status = U_ZERO_ERROR;
        converter_.adoptInstead(ucnv_open("GB2312", &status));
        if (U_SUCCESS(status)) {
            // A character GB2312 lacks must fail rather than become a substitute that might
            // happen to look like a Chinese code.
            ucnv_setFromUCallBack(converter_.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr,
                                  nullptr, nullptr, &status);
        }
        if (U_FAILURE(status))
            converter_.adoptInstead(nullptr);
    }

    // The two-byte GB2312 code of a Chinese character, 0 for anything else. ICU's converter
    // also maps symbols, full-width forms and private-use characters, so only byte pairs
    // in the Chinese rows count.
    int gb2312Code(char32_t ch) {
        if (converter_.isNull())
            return 0;
        UChar units[2];
        int32_t length = 0;
        UBool unpaired = false;
        U16_APPEND(units, length, 2, static_cast<UChar32>(ch), unpaired);
        if (unpaired)
            return 0;
        char bytes[4];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t byteCount =
            ucnv_fromUChars(converter_.getAlias(), bytes, sizeof bytes, units, length, &status);
        if (U_FAILURE(status) || byteCount != 2)
            return 0;
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const auto trail = static_cast<unsigned char>(bytes[1]);
        if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
            return 0;
        return lead << 8 | trail;
    }

    std::mutex mutex_;
    icu::LocalUConverterPointer converter_;
};

constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kFullWidthOffset = 0xFEE0;

// Chinese input methods often type letters, digits and signs in full width. Every
// character passes through full width on the way in and back to ASCII on the way out, so
// "ＴＰ－１" and "TP-1" get the same code.
QString toFullWidth(const QString& text) {
    QString wide = text;
    for (QChar& ch : wide) {
        const char16_t unit = ch.unicode();
        if (unit == u' ')
            ch = QChar(kIdeographicSpace);
        else if (unit >= 0x21 && unit <= 0x7E)
            ch = QChar(static_cast<char16_t>(unit + kFullWidthOffset));
    }
    return wide;
}

QString toHalfWidth(const QString& text) {
    QString narrow = text;
    for (QChar& ch : narrow) {
        const char16_t unit = ch.unicode();
        if (unit == kIdeographicSpace)
            ch = QChar(u' ');
        else if (unit >= 0xFF01 && unit <= 0xFF5E)
            ch = QChar(static_cast<char16_t>(unit - kFullWidthOffset));
    }
    return narrow;
}

} // namespace

namespace PinyinCode {

QString of(const QString& text) {
    if (text.isEmpty())
        return {};
    const QString wide = toFullWidth(text);
    Readings& readings = Readings::instance();
    QString code;
    code.reserve(wide.size());
    for (qsizetype i = 0; i < wide.size();) {
        // A character outside the basic plane (an emoji) is one character, two units.
        const bool pair =
            wide.at(i).isHighSurrogate() && i + 1 < wide.size() && wide.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t ch = pair ? QChar::surrogateToUcs4(wide.at(i), wide.at(i + 1))
                                 : char32_t(wide.at(i).unicode());
        if (const char initial = readings.initialOf(ch))
            code += QLatin1Char(initial);
        else
            code += QStringView(wide).mid(i, units);
        i += units;
    }
    return toHalfWidth(code).toUpper();
}

} // namespace PinyinCode
