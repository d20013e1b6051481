/*
 * Builds random but plausible names for a laboratory's records from fixed Chinese word lists. A
 * reagent starts with a weighted draw of a family, which then limits the analytes, kinds and
 * methods that can be joined into its name; company and person names are joined from shorter lists
 * in the same way. Randomness comes from the Random passed in by the caller, so results depend on
 * its state and on the order of calls. The functions without a Random return fixed lists. Nothing
 * here remembers what was already handed out, so a caller that needs distinct names must deal with
 * repeats itself.
 */
#include "generator/name_tables.h"

#include <array>
#include <vector>

namespace NameTables {

namespace {

using Words = std::vector<const char*>;

// The tables hold plain char literals, so this source and the compiler's execution character set
// must both be UTF-8 for the Chinese text to survive the conversion.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Gives entries equal chances by position, so a value listed twice is twice as likely. The list
// must not be empty, as there would be no element to return; that is why a family without methods
// still holds one empty string. The result refers into the list, which has to outlive it. Adding
// or removing an entry changes the bound passed to below() and so can change the data a given seed
// produces.
template <typename T> const T& pickFrom(Random& random, const std::vector<T>& items) {
    return items[random.below(items.size())];
}

// What is sold: the tail of the name, its unit, its pack sizes, and whether it is counted
// in fractions.
struct Kind {
    // Goes between the analyte and the method in the reagent's name; it may be empty when the
    // analyte is already a full product name.
    const char* suffix;
    // Must also appear in units(), which is a separate hand-written list.
    const char* unit;
    Words specifications;
    bool bulk = false;
};

// The kinds below are shared: families store their addresses, so one kind such as the control can
// serve several families, and a change to it shows in all of them.
const Kind assayKit{"测定试剂盒",
                    "盒",
                    {"R1:2×60ml R2:1×30ml", "R1:4×50ml R2:2×25ml", "2×100ml", "4×40ml",
                     "100测试/盒", "200测试/盒", "R1:1×500ml R2:1×125ml"}};
const Kind detectionKit{
    "检测试剂盒",
    "盒",
    {"48人份/盒", "96人份/盒", "100测试/盒", "50人份/盒", "200测试/盒", "2×50测试"}};
const Kind calibrator{"校准品", "盒", {"1×1ml", "3×1ml", "2×3ml", "5×2ml", "6×1ml"}};
const Kind control{"质控品", "盒", {"水平1:2×5ml", "水平2:2×5ml", "6×5ml", "2×3ml", "12×5ml"}};
// Counted in litres while its pack sizes are whole drums, so stock can stand at a part of a drum;
// hence the bulk flag, which the cleaner below sets for the same reason.
const Kind diluent{"稀释液", "升", {"20L/桶", "10L/桶", "4L/桶"}, true};
const Kind lyse{"溶血剂", "瓶", {"500ml/瓶", "1L/瓶", "200ml/瓶"}};
const Kind cleaner{"清洗液", "升", {"20L/桶", "5L/桶", "10L/桶"}, true};
const Kind sheath{"鞘液", "桶", {"20L/桶", "10L/桶"}};
const Kind stain{"染色液", "瓶", {"500ml/瓶", "100ml/瓶", "250ml/瓶"}};
const Kind strip{"试纸条", "筒", {"100条/筒", "50条/筒", "150条/筒"}};
const Kind medium{"培养基", "包", {"20块/包", "10块/包", "500g/瓶"}};
const Kind bottle{"培养瓶", "盒", {"50瓶/盒", "30瓶/盒"}};
const Kind identification{"鉴定试剂盒", "盒", {"20测试/盒", "25测试/盒"}};
const Kind susceptibility{"药敏试剂盒", "盒", {"20测试/盒", "10板/盒"}};
const Kind buffer{"缓冲液", "瓶", {"1×100ml", "4×15ml", "500ml/瓶"}};
const Kind extraction{"提取试剂", "盒", {"48人份/盒", "96人份/盒"}};
const Kind quantKit{"定量检测试剂盒", "盒", {"24人份/盒", "48人份/盒", "96人份/盒"}};
const Kind calibrationLiquid{"校准液", "瓶", {"1×250ml", "2×500ml", "1×100ml"}};
const Kind controlLiquid{"质控液", "盒", {"水平1:30×2ml", "3×10×2ml", "10×1.7ml"}};
const Kind pack{"试剂包", "个", {"600测试/包", "300测试/包"}};
// The empty suffix leaves the analyte as the product name, and the family's methods hold sizes
// instead: "离心管" + "" + "(5ml)" gives "离心管(5ml)".
const Kind consumable{
    "", "盒", {"100支/盒", "1000个/袋", "500只/包", "50片/盒", "96孔/板", "200个/包"}};

// One group of the catalogue with the parts its reagent names are made of. Analyte, kind and
// method are drawn independently, so every analyte must read sensibly with every kind and method
// of its family. All three lists need at least one entry.
struct Family {
    const char* group;
    // For some families these are not substances but uses or products, such as "血沉分析用" or "载玻片";
    // they are simply the first part of the name.
    Words analytes;
    // Repeating a pointer raises that kind's share: the first family lists the assay kit three
    // times among five entries, so about 60% of its reagents are assay kits, 20% calibrators and
    // 20% controls. The pointers are not owned.
    std::vector<const Kind*> kinds;
    // The brackets are part of the text because the entry is appended as it stands; an empty entry
    // yields a name without a method.
    Words methods;
};

// Built on the first call and kept for the rest of the run, so references into it stay valid. The
// order matters twice: reagent() matches its weights to the families by position, and groups()
// returns the groups in this order.
const std::vector<Family>& families() {
    static const std::vector<Family> all{
        {"生化类",
         {"总蛋白",
          "白蛋白",
          "丙氨酸氨基转移酶",
          "天门冬氨酸氨基转移酶",
          "碱性磷酸酶",
          "γ-谷氨酰基转移酶",
          "总胆红素",
          "直接胆红素",
          "总胆汁酸",
          "尿素",
          "肌酐",
          "尿酸",
          "葡萄糖",
          "总胆固醇",
          "甘油三酯",
          "高密度脂蛋白胆固醇",
          "低密度脂蛋白胆固醇",
          "载脂蛋白A1",
          "载脂蛋白B",
          "脂蛋白(a)",
          "肌酸激酶",
          "肌酸激酶同工酶",
          "乳酸脱氢酶",
          "α-羟丁酸脱氢酶",
          "淀粉酶",
          "脂肪酶",
          "钾",
          "钠",
          "氯",
          "钙",
          "镁",
          "无机磷",
          "血清铁",
          "总铁结合力",
          "胆碱酯酶",
          "腺苷脱氨酶",
          "前白蛋白",
          "同型半胱氨酸",
          "胱抑素C",
          "视黄醇结合蛋白",
          "β2-微球蛋白",
          "糖化血红蛋白",
          "果糖胺",
          "乳酸",
          "血氨",
          "二氧化碳",
          "超敏C反应蛋白",
          "补体C3",
          "补体C4",
          "免疫球蛋白G",
          "免疫球蛋白A",
          "免疫球蛋白M",
          "类风湿因子",
          "抗链球菌溶血素O",
          "铜蓝蛋白",
          "转铁蛋白",
          "5'-核苷酸酶",
          "亮氨酸氨基肽酶",
          "单胺氧化酶",
          "游离脂肪酸",
          "肌红蛋白",
          "尿微量白蛋白",
          "唾液酸",
          "锌",
          "β-羟丁酸",
          "α1-微球蛋白",
          "N-乙酰-β-D-氨基葡萄糖苷酶",
          "甘胆酸"},
         {&assayKit, &assayKit, &assayKit, &calibrator, &control},
         {"(酶法)", "(速率法)", "(比色法)", "(终点法)", "(免疫比浊法)", "(离子选择电极法)",
          "(胶乳增强免疫比浊法)", "(双缩脲法)", "(溴甲酚绿法)", "(钒酸盐氧化法)",
          "(肌氨酸氧化酶法)", "(己糖激酶法)", "(葡萄糖氧化酶法)", "(循环酶法)", "(偶氮胂III法)",
          "(二甲苯胺蓝法)", "(过氧化物酶法)", "(IFCC法)", ""}},
        {"免疫类",
         {"乙型肝炎病毒表面抗原",
          "乙型肝炎病毒表面抗体",
          "乙型肝炎病毒e抗原",
          "乙型肝炎病毒e抗体",
          "乙型肝炎病毒核心抗体",
          "丙型肝炎病毒抗体",
          "人类免疫缺陷病毒抗原抗体",
          "梅毒螺旋体抗体",
          "甲胎蛋白",
          "癌胚抗原",
          "糖类抗原125",
          "糖类抗原19-9",
          "糖类抗原15-3",
          "糖类抗原72-4",
          "总前列腺特异性抗原",
          "游离前列腺特异性抗原",
          "铁蛋白",
          "促甲状腺激素",
          "游离三碘甲状腺原氨酸",
          "游离甲状腺素",
          "总三碘甲状腺原氨酸",
          "总甲状腺素",
          "甲状腺球蛋白抗体",
          "甲状腺过氧化物酶抗体",
          "心肌肌钙蛋白I",
          "N末端脑钠肽前体",
          "降钙素原",
          "白细胞介素6",
          "人绒毛膜促性腺激素",
          "孕酮",
          "雌二醇",
          "睾酮",
          "催乳素",
          "促卵泡生成素",
          "促黄体生成素",
          "皮质醇",
          "胰岛素",
          "C肽",
          "25-羟基维生素D",
          "叶酸",
          "维生素B12",
          "风疹病毒IgG抗体",
          "巨细胞病毒IgM抗体",
          "弓形虫IgM抗体",
          "单纯疱疹病毒1型IgG抗体",
          "EB病毒衣壳抗原IgA抗体",
          "结核分枝杆菌抗体",
          "肺炎支原体IgM抗体",
          "甲型肝炎病毒IgM抗体",
          "戊型肝炎病毒IgM抗体",
          "神经元特异性烯醇化酶",
          "细胞角蛋白19片段",
          "鳞状上皮细胞癌抗原",
          "胃泌素释放肽前体",
          "抗核抗体",
          "抗双链DNA抗体",
          "抗环瓜氨酸肽抗体",
          "抗缪勒管激素",
          "甲状旁腺素",
          "骨钙素",
          "总IgE",
          "肝素结合蛋白"},
         {&detectionKit, &assayKit, &detectionKit, &calibrator, &control},
         {"(化学发光法)", "(电化学发光法)", "(酶联免疫法)", "(胶体金法)", "(时间分辨荧光法)",
          "(磁微粒化学发光法)", "(免疫荧光层析法)", "(直接化学发光法)", ""}},
        {"血液类",
         {"血细胞分析用", "五分类血细胞分析用", "三分类血细胞分析用", "网织红细胞分析用",
          "血沉分析用", "血红蛋白分析用", "嗜碱性粒细胞分析用", "有核红细胞分析用"},
         {&diluent, &lyse, &cleaner, &sheath, &stain, &control, &calibrator},
         {""}},
        {"凝血类",
         {"凝血酶原时间", "活化部分凝血活酶时间", "凝血酶时间", "纤维蛋白原", "D-二聚体",
          "纤维蛋白(原)降解产物", "抗凝血酶III", "蛋白C", "蛋白S", "凝血因子VIII", "凝血因子IX",
          "狼疮抗凝物"},
         {&assayKit, &assayKit, &control, &calibrator, &buffer},
         {"(凝固法)", "(发色底物法)", "(免疫比浊法)", "(乳胶增强免疫比浊法)", ""}},
        {"尿液类",
         {"尿液干化学分析", "尿沉渣分析", "尿有形成分分析", "尿液十一项", "尿液十项", "尿液八项",
          "尿微量白蛋白肌酐", "尿妊娠", "粪便隐血", "粪便转铁蛋白"},
         {&strip, &strip, &control, &sheath, &diluent, &stain, &calibrationLiquid},
         {""}},
        {"微生物类",
         {"需氧菌", "厌氧菌", "真菌", "革兰阴性菌", "革兰阳性菌", "链球菌", "嗜血杆菌",
          "肠杆菌科细菌", "念珠菌", "淋病奈瑟菌", "结核分枝杆菌", "葡萄球菌", "非发酵菌", "沙门菌",
          "志贺菌", "弯曲菌"},
         {&medium, &bottle, &identification, &susceptibility, &stain},
         {"", "(显色法)", "(微量肉汤稀释法)", "(纸片扩散法)"}},
        {"分子类",
         {"乙型肝炎病毒核酸", "丙型肝炎病毒核酸", "人乳头瘤病毒核酸", "新型冠状病毒核酸",
          "结核分枝杆菌核酸", "沙眼衣原体核酸", "解脲脲原体核酸", "淋球菌核酸", "EB病毒核酸",
          "巨细胞病毒核酸", "甲型流感病毒核酸", "乙型流感病毒核酸", "呼吸道合胞病毒核酸",
          "肺炎支原体核酸", "人类白细胞抗原B27基因", "叶酸代谢基因"},
         {&detectionKit, &quantKit, &extraction, &control},
         {"(荧光PCR法)", "(PCR-荧光探针法)", "(恒温扩增法)", "(磁珠法)", ""}},
        {"血气类",
         {"血气电解质分析用", "血气分析仪用", "血气生化分析用", "电解质分析仪用"},
         {&calibrationLiquid, &controlLiquid, &cleaner, &pack},
         {""}},
        {"耗材类",
         {"真空采血管(紫帽)",
          "真空采血管(黄帽)",
          "真空采血管(蓝帽)",
          "真空采血管(绿帽)",
          "真空采血管(灰帽)",
          "一次性使用吸头",
          "反应杯",
          "样本杯",
          "离心管",
          "载玻片",
          "盖玻片",
          "一次性使用采血针",
          "尿杯",
          "粪便采集盒",
          "擦镜纸",
          "检验手套",
          "比色杯",
          "微孔板",
          "冻存管",
          "移液管"},
         {&consumable},
         {"", "(1.5ml)", "(2ml)", "(5ml)", "(10ml)", "(200μl)", "(1000μl)", "(加长型)"}},
    };
    return all;
}

// Short names, paired by position with the full names in the next list. Both must keep the same
// length and order, since maker() reads them with one index and checks it against this list's size
// alone.
const Words knownMakers{"罗氏诊断", "雅培",       "贝克曼库尔特", "西门子医学诊断",
                        "希森美康", "生物梅里埃", "伯乐",         "奥森多"};
const Words knownMakerFull{"罗氏诊断产品(上海)有限公司",     "雅培贸易(上海)有限公司",
                           "贝克曼库尔特商贸(中国)有限公司", "西门子医学诊断产品(上海)有限公司",
                           "希森美康医用电子(上海)有限公司", "生物梅里埃中国有限公司",
                           "伯乐生命医学产品(上海)有限公司", "奥森多医疗器械贸易(上海)有限公司"};

// The 44 first and 34 second characters make 1,496 brands, so with hundreds of companies some
// brands are likely to repeat.
const Words brandFirst{"迈", "科", "达", "利", "安", "华", "康", "瑞", "博", "益", "泰",
                       "恒", "德", "新", "美", "嘉", "信", "明", "正", "普", "中", "天",
                       "源", "百", "金", "海", "长", "东", "盛", "宏", "万", "亚", "英",
                       "诺", "森", "润", "联", "锦", "浩", "卓", "北", "九", "高", "三"};
const Words brandSecond{"瑞", "华", "康", "达", "生", "科", "信", "泰", "安", "源", "德", "通",
                        "诚", "盛", "宇", "佳", "捷", "远", "隆", "欣", "越", "和", "邦", "润",
                        "凯", "顺", "昊", "晟", "辉", "强", "檬", "美", "基", "亿"};
const Words makerTrade{"生物", "医疗", "诊断", "生化", "科技", "医学"};
const Words makerIndustry{"生物技术", "生物医疗电子", "医疗器械", "生物工程",
                          "诊断技术", "生物制品",     "医疗科技", "生物医药"};
const Words companyForm{"股份有限公司", "有限公司", "有限责任公司"};
const Words supplierTrade{"医药", "商贸", "器械", "科贸", "医疗", "生物"};
const Words supplierIndustry{"医药", "医疗器械", "科贸", "商贸", "生物科技", "医疗设备"};
// Written without "市", which address() adds; a company's full name uses the bare form.
const Words cities{"北京", "上海", "深圳", "广州", "杭州", "南京", "苏州",   "成都",  "武汉",
                   "天津", "重庆", "长春", "厦门", "宁波", "济南", "西安",   "郑州",  "长沙",
                   "合肥", "珠海", "昆明", "南宁", "福州", "沈阳", "哈尔滨", "石家庄"};
const Words districts{"高新区",         "经济开发区", "科技园", "工业园区", "滨海新区",
                      "生物医药产业园", "东城区",     "西城区", "南山区",   "浦东新区"};
const Words roads{"科技", "创业", "学府", "人民", "建设", "长江", "黄河", "中山",
                  "解放", "光明", "和平", "新华", "锦绣", "科苑", "金桥"};

const Words surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
                     "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋",
                     "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁",
                     "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁",
                     "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金"};
const Words givenNames{"敏",   "伟",   "芳",   "娜", "秀英", "静",   "丽",   "强",   "磊",
                       "军",   "洋",   "勇",   "艳", "杰",   "娟",   "涛",   "明",   "超",
                       "秀兰", "霞",   "平",   "刚", "桂英", "华",   "慧",   "建华", "志强",
                       "晓燕", "红梅", "海燕", "雪", "琳",   "婷",   "颖",   "鹏",   "斌",
                       "宇",   "浩",   "欣",   "佳", "晨",   "思远", "文博", "雨欣", "梓涵"};

// The two characters are drawn independently, and some stand in both lists, so a doubled one such
// as "康康" can come out.
QString brand(Random& random) {
    return text(pickFrom(random, brandFirst)) + text(pickFrom(random, brandSecond));
}

// Takes the city from the caller instead of drawing one, so that the address agrees with the city
// in the company's full name. The words "市" and "路" are added here, so the lists must leave them
// out.
QString address(Random& random, const QString& city) {
    return city + QStringLiteral("市") + text(pickFrom(random, districts)) +
           text(pickFrom(random, roads)) + QStringLiteral("路") +
           QString::number(random.between(1, 999)) + QStringLiteral("号");
}

} // namespace

// Draws a family, then a kind, then the words. If the pick is 1, the family is "免疫类"; with the
// detection kit, "甲胎蛋白" and "(化学发光法)" the name becomes "甲胎蛋白检测试剂盒(化学发光法)" and the unit "盒". Equal
// names can come back from different calls, possibly with different specifications.
ReagentDraft reagent(Random& random) {
    // Families by how many of a big laboratory's catalogue they make up.
    static const WeightedPick familyPick({30, 26, 6, 6, 6, 8, 7, 3, 8});
    // The pick is used directly as an index, so the nine weights must match the nine families one
    // to one. They add up to 100 and read as percentages: 30 for the first family, 3 for the
    // eighth. A new family needs its weight at the same position.
    const Family& family = families()[familyPick(random)];
    const Kind& kind = *pickFrom(random, family.kinds);
    ReagentDraft draft;
    // Not every combination is a real product: a calibrator can carry any method of its family.
    draft.name = text(pickFrom(random, family.analytes)) + text(kind.suffix) +
                 text(pickFrom(random, family.methods));
    draft.group = text(family.group);
    draft.unit = text(kind.unit);
    // Drawn from the kind, not from the analyte, so the same name may come with several pack
    // sizes.
    draft.specification = text(pickFrom(random, kind.specifications));
    draft.bulk = kind.bulk;
    return draft;
}

// The number of leading indexes for which maker() returns a fixed company.
int knownMakerCount() {
    return static_cast<int>(knownMakers.size());
}

// Indexes below knownMakerCount() give the listed makers in order, without touching the random
// generator; their house number is 100 + index × 7, so index 0 gets 100 and index 7 gets 149. From
// there on the index no longer matters and the company is drawn. The index must not be negative,
// as only the upper bound is checked.
CompanyDraft maker(Random& random, int index) {
    if (index < knownMakerCount())
        return {text(knownMakers[index]), text(knownMakerFull[index]),
                QStringLiteral("上海市浦东新区张江路") + QString::number(100 + index * 7) +
                    QStringLiteral("号")};
    // City and brand are kept in variables because each is used twice: the brand in the short and
    // full names, the city in the full name and the address. With "武汉", "九檬", "生物", "生物技术" and
    // "有限公司" the result is "九檬生物" and "武汉九檬生物技术有限公司".
    const QString city = text(pickFrom(random, cities));
    const QString name = brand(random);
    const QString trade = text(pickFrom(random, makerTrade));
    return {name + trade,
            city + name + text(pickFrom(random, makerIndustry)) +
                text(pickFrom(random, companyForm)),
            address(random, city)};
}

// Works like the drawn branch of maker(), with trading words and a fixed company form. The short
// name's trade and the full name's industry are separate draws, so "九檬商贸" may belong to a company
// whose full name says "医疗器械".
CompanyDraft supplier(Random& random) {
    const QString city = text(pickFrom(random, cities));
    const QString name = brand(random);
    return {name + text(pickFrom(random, supplierTrade)),
            city + name + text(pickFrom(random, supplierIndustry)) + QStringLiteral("有限公司"),
            address(random, city)};
}

// 60 surnames and 45 given names allow 2,700 different names, so two people may share one; a name
// alone does not identify a user.
QString personName(Random& random) {
    return text(pickFrom(random, surnames)) + text(pickFrom(random, givenNames));
}

QStringList departments() {
    return {QStringLiteral("生化室"),         QStringLiteral("免疫室"),
            QStringLiteral("临检室"),         QStringLiteral("微生物室"),
            QStringLiteral("分子诊断室"),     QStringLiteral("输血科"),
            QStringLiteral("急诊检验室"),     QStringLiteral("门诊化验室"),
            QStringLiteral("发热门诊检验室"), QStringLiteral("体检中心"),
            QStringLiteral("住院部检验室"),   QStringLiteral("血液室"),
            QStringLiteral("体液室"),         QStringLiteral("细胞室"),
            QStringLiteral("PCR实验室"),      QStringLiteral("质控室"),
            QStringLiteral("儿科检验室"),     QStringLiteral("检验科办公室")};
}

// Derived from the family table, so the group of any drawn reagent is in this list, and a new
// family appears here by itself.
QStringList groups() {
    QStringList result;
    for (const Family& family : families())
        result.append(text(family.group));
    return result;
}

// Covers every unit the kinds use and adds some that no kind has, such as "支" and "套". It is not
// derived from the kinds, so a kind with a new unit needs an entry here too.
QStringList units() {
    return {QStringLiteral("盒"), QStringLiteral("瓶"), QStringLiteral("桶"),
            QStringLiteral("升"), QStringLiteral("支"), QStringLiteral("袋"),
            QStringLiteral("包"), QStringLiteral("筒"), QStringLiteral("个"),
            QStringLiteral("套"), QStringLiteral("板"), QStringLiteral("人份")};
}

QStringList storagePlaces() {
    return {QStringLiteral("试剂冷藏柜1号"),    QStringLiteral("试剂冷藏柜2号"),
            QStringLiteral("试剂冷藏柜3号"),    QStringLiteral("低温冰箱(-20℃)"),
            QStringLiteral("超低温冰箱(-80℃)"), QStringLiteral("常温试剂柜A"),
            QStringLiteral("常温试剂柜B"),      QStringLiteral("耗材库房"),
            QStringLiteral("危化品柜"),         QStringLiteral("生化室冰箱"),
            QStringLiteral("免疫室冰箱"),       QStringLiteral("微生物室冰箱")};
}

QStringList scrapReasons() {
    return {QStringLiteral("试剂过期"), QStringLiteral("试剂破损"), QStringLiteral("试剂变质"),
            QStringLiteral("其它原因")};
}

} // namespace NameTables
