/*
 * Turns the Item page's form into the lines of a Daedalus item script. buildItem copies the form,
 * fills empty edits with defaults and runs checkItem, and only when no problem is found does it
 * ask ItemWriter for the lines. ItemWriter appends to one string list in a fixed order: banner and
 * note, the constants, the C_Item instance, then a use function when itemIsUsable holds and an
 * equip/unequip pair when Equip is set. The instance and functions name the constants through a
 * shared suffix. Condition indices, description slots and bonus indices follow the same rules in
 * several places, so these must change together.
 */
#include "generators/items/item_generator.h"

#include "generators/items/creature_table.h"
#include "generators/npc/defined_names.h"

namespace vx {

namespace {

// Each indent level is two spaces, so at(3) gives six spaces.
const QString Indent = QStringLiteral("  ");
// A line holding one space stands for a blank line in the output; documentBlock compares lines
// against this value to tell blank lines from code.
const QString Separator = QStringLiteral(" ");

QString at(int Level) { return Indent.repeated(Level); }

// Converts an edit's text for the "is it on" tests below. v starts at 0, callers only ask whether
// the value is > 0, and the result of parseWholeNumber is not consulted here; checkItem is where
// unparsable numbers are refused.
int numberOf(const QString& Text)
{
    int v = 0;
    parseWholeNumber(Text, &v);
    return v;
}

// "  field<padded to 30>= value;" at level 1.
QString field(const QString& Name, const QString& Value)
{
    // leftJustified pads short names to 30 columns but does not cut longer ones, so the "=" column
    // only lines up for names under 30 characters.
    return at(1) + Name.leftJustified(30) + QStringLiteral("= ") + Value + QStringLiteral(";");
}

QString quoted(const QString& Text) { return QStringLiteral("\"") + Text + QStringLiteral("\""); }

// Builds "const int <Base><Suffix> = <Value>;", for example Base "HP_", Suffix "Pl_Item_01" and
// Value "10" give "const int HP_Pl_Item_01 = 10;".
QString constLine(const QString& Base, const QString& Suffix, const QString& Value)
{
    return QStringLiteral("const int ") + Base + Suffix + QStringLiteral(" = ") + Value + QStringLiteral(";");
}

// One entry per equip bonus, in the same order as TItemForm::Bonuses: the constant prefix and the
// text constant shown in the description.
struct Bonus {
    const char* Constant;
    const char* TextName;
};
// Indices into this table are fixed elsewhere: equipFunctions uses 0 to 3 for strength, dexterity,
// life and mana, and protections uses 4 to 7.
const Bonus Bonuses[8] = {
    {"Bonus_Str_", "NAME_Bonus_Str"},  {"Bonus_Dex_", "NAME_Bonus_Dex"},   {"Bonus_Lif_", "NAME_Bonus_HP"},
    {"Bonus_Man_", "NAME_Bonus_Mana"}, {"Prot_Edg_", "NAME_Prot_Edge"},    {"Prot_Poi_", "NAME_Prot_Point"},
    {"Prot_Mag_", "NAME_Prot_Magic"},  {"Prot_Fir_", "NAME_Prot_Fire"},
};

// One entry per wear condition, in the order of TItemForm::Conditions: the constant prefix, the
// attribute checked, and the description text.
struct Condition {
    const char* Constant;
    const char* Attribute;
    const char* TextName;
};
// The Attribute column is written into cond_atr, the Constant column into cond_value, and TextName
// into the description.
const Condition Conditions[4] = {
    {"Condition_Str_", "ATR_STRENGTH", "NAME_Str_needed"},
    {"Condition_Dex_", "ATR_DEXTERITY", "NAME_Dex_needed"},
    // The games declare no text for a life condition: the item says it itself.
    {"Condition_Lif_", "ATR_HITPOINTS_MAX", "\"Life needed:\""},
    {"Condition_Man_", "ATR_MANA_MAX", "NAME_Mana_needed"},
};

// The conditions written, each with its index 1.. (the mana condition only below index 3).
QList<std::pair<int, int>> writtenConditions(const TItemForm& F)
{
    // Returns pairs of (row in Conditions, script index). Only rows with a positive value count,
    // and indices are handed out from 1 upward with no gaps. Example: strength 10 and mana 5 give
    // (0,1),(3,2). With strength, dexterity and mana set, mana would get index 3, so it is
    // dropped. descriptionTexts repeats this rule to pick the same indices.
    QList<std::pair<int, int>> list;
    int c = 1;
    for (int i = 0; i < 4; ++i) {
        if (numberOf(F.Conditions[i]) <= 0 || (i == 3 && c >= 3))
            continue;
        list.append({i, c});
        ++c;
    }
    return list;
}

// An equip bonus only counts when the item is equippable and its value is positive, so a bonus
// constant, an equip line and a description slot are written only together.
bool bonusOn(const TItemForm& F, int i) { return F.Equip && numberOf(F.Bonuses[i]) > 0; }

// Builds the item's lines in one pass. It holds a reference to the form, so the form must outlive
// the writer; every caller here uses it as a temporary. The write methods only append to out, in
// the order write calls them.
class ItemWriter {
public:
    ItemWriter(const TItemForm& F) : F(F), kind(itemKind(F.Kind))
    {
        // Every generated name ends in this suffix, the kind's prefix joined to the identifier by
        // an underscore. The instance itself is "It" + suffix.
        suffix = QLatin1String(kind.Prefix) + QStringLiteral("_") + F.Identifier;
    }

    QStringList write(const ProgramStamp& Marks)
    {
        // The constants come before the instance and functions because those refer to the
        // constants by name.
        out << CodeBanner(Marks);
        out << DialogNote(F.KindText + QStringLiteral(": It") + suffix);
        constants();
        instance();
        if (itemIsUsable(F))
            useFunction();
        if (F.Equip)
            equipFunctions();
        out << Separator;
        return out;
    }

private:
    // Fields of the writer. F is the form, kind is looked up once from the form's kind index,
    // suffix is the shared name ending, and out collects every line.
    const TItemForm& F;
    const ItemKind& kind;
    QString suffix;
    QStringList out;
    // useFunction resets this flag; printMaxUp sets it. It covers calls from the use function and
    // from the counter block that runs inside it.
    bool concatDeclared = false;  // the use function's concatText is declared

    void constants()
    {
        // The value constant is written for every item, because both the instance's value field
        // and COUNT[5] refer to it.
        out << QStringLiteral("const int\tValue_") + suffix + QStringLiteral(" = ") + F.Value + QStringLiteral(";");
        if (F.Life)
            out << constLine(QStringLiteral("HP_"), suffix, F.LifeAmount);
        if (F.Mana)
            out << constLine(QStringLiteral("Mana_"), suffix, F.ManaAmount);
        if (F.Strength)
            out << constLine(QStringLiteral("Str_"), suffix, F.StrengthAmount);
        if (F.Dexterity)
            out << constLine(QStringLiteral("Dex_"), suffix, F.DexterityAmount);
        if (F.Speed)
            out << constLine(QStringLiteral("Speed_"), suffix, F.SpeedMs);
        if (F.Damage) {
            out << constLine(QStringLiteral("Damage_"), suffix, F.DamageAmount);
            // Only kinds 13 and 14 get a range constant, and the instance writes its range field
            // under the same test.
            if (F.Kind == 13 || F.Kind == 14)
                out << QStringLiteral("const int Range_") + suffix + QStringLiteral(" = 70; // 50-140");
        }
        // Writes one constant per written condition, under the row's own prefix, so Condition_Man_
        // appears only when the mana condition is kept.
        for (const auto& [i, c] : writtenConditions(F))
            out << constLine(QLatin1String(Conditions[i].Constant), suffix, F.Conditions[i]);
        // These spell constants are written with fixed values marked "fill in!". descriptionTexts
        // and the instance refer to them for the same kinds.
        if (F.Kind == 15 || F.Kind == 16)
            out << QStringLiteral("const int SPL_Cost_") + suffix + QStringLiteral(" = 35; // fill in!");
        if (F.Kind == 15)
            out << QStringLiteral("const int SPL_Dam_") + suffix + QStringLiteral(" = 160; // fill in!");
        // Bonus constants are written only for equippable items, behind a blank line, and only for
        // bonuses that bonusOn accepts.
        if (F.Equip) {
            out << Separator;
            for (int i = 0; i < 8; ++i)
                if (bonusOn(F, i))
                    out << constLine(QLatin1String(Bonuses[i].Constant), suffix, F.Bonuses[i]);
        }
        // A global starts at 0; an assignment outside a function would not compile.
        if (F.Counter)
            out << Separator << QStringLiteral("var int ") + F.CounterName + QStringLiteral(";");
        // Two blank lines keep the constants apart from the instance.
        out << Separator << Separator;
    }

    void instance()
    {
        // The instance is named after the suffix. Each field line after this goes through field()
        // at indent level 1.
        out << QStringLiteral("instance It") + suffix + QStringLiteral("(C_Item)") << QStringLiteral("{");
        // The name line is padded by hand, with tabs and spaces, so that its "=" lines up with the
        // other fields.
        out << at(1) + QStringLiteral("name  \t\t\t") + QString(18, u' ') + QStringLiteral("= ") + quoted(F.Name) +
                   QStringLiteral(";");
        out << Separator;
        out << field(QStringLiteral("mainflag"), QLatin1String(kind.MainFlag));
        out << field(QStringLiteral("flags"), QLatin1String(kind.Flags));
        out << Separator;
        out << field(QStringLiteral("value"), QStringLiteral("Value_") + suffix);
        out << Separator;
        out << field(QStringLiteral("visual"), quoted(QStringLiteral("It") + suffix + QLatin1String(kind.Visual)));
        // Only kinds 17 to 20 get a visual_skin line; only kind 20 gets a visual_change, which
        // names an .ASC file after the bare identifier without the kind prefix.
        if (F.Kind >= 17 && F.Kind <= 20)
            out << field(QStringLiteral("visual_skin"), QStringLiteral("0"));
        if (F.Kind == 20)
            out << field(QStringLiteral("visual_change"),
                         quoted(QStringLiteral("Armor_") + F.Identifier + QStringLiteral(".ASC")));
        // The material, damage type, munition, item type and wear texts are looked up by the
        // form's combo indices.
        out << field(QStringLiteral("material"), materialTexts().value(F.Material));
        out << Separator;
        if (F.Equip) {
            // The handler names match the functions that equipFunctions writes when Equip is set.
            out << field(QStringLiteral("on_equip"), QStringLiteral("Equip_") + suffix);
            out << field(QStringLiteral("on_unequip"), QStringLiteral("UnEquip_") + suffix);
        }
        if (F.Damage) {
            out << field(QStringLiteral("damageTotal"), QStringLiteral("Damage_") + suffix);
            out << field(QStringLiteral("damagetype"), damageTypeTexts().value(F.DamageType));
            if (F.Kind == 13 || F.Kind == 14)
                out << field(QStringLiteral("range"), QStringLiteral("Range_") + suffix);
            // Munition is written only for the arrow and bolt entries; any other selection,
            // including -1, writes no munition line.
            if (F.Munition == MunitionArrow || F.Munition == MunitionBolt)
                out << field(QStringLiteral("munition"), munitionTexts().value(F.Munition));
        }
        if (F.Kind == 15 || F.Kind == 16) {
            // Kinds 15 and 16 get a placeholder spell name; kind 15 also gets mag_circle, which
            // its description reads back.
            out << at(1) + QStringLiteral("spell").leftJustified(30) + QStringLiteral("= SPL_xxxxxxxxx; // fill in!");
            if (F.Kind == 15)
                out << at(1) + QStringLiteral("mag_circle").leftJustified(30) + QStringLiteral("= 1; // fill in!");
        }
        // Uses the same index numbering as the constants above, so cond_atr[c] and cond_value[c]
        // always describe the same condition.
        for (const auto& [i, c] : writtenConditions(F)) {
            out << field(QStringLiteral("cond_atr[%1]").arg(c), QLatin1String(Conditions[i].Attribute));
            out << field(QStringLiteral("cond_value[%1]").arg(c), QLatin1String(Conditions[i].Constant) + suffix);
        }
        // The same test as in write(), so on_state[0] names a function only when that function is
        // written.
        if (itemIsUsable(F))
            out << field(QStringLiteral("on_state[0]"), QStringLiteral("Use_") + suffix);
        if (F.ItemType > 0) {
            out << field(QStringLiteral("scemeName"), quoted(itemTypeTexts().value(F.ItemType)));
            out << Separator;
        }
        // Wear values from WearManaPotion to WearWeakGlimmer form one range that writes an effect;
        // WearTorso writes only the wear flag.
        if (F.Wear >= WearManaPotion && F.Wear <= WearWeakGlimmer) {
            out << field(QStringLiteral("wear"), QStringLiteral("WEAR_EFFECT"));
            out << field(QStringLiteral("effect"), quoted(wearTexts().value(F.Wear)));
            out << Separator;
        } else if (F.Wear == WearTorso) {
            out << field(QStringLiteral("wear"), QStringLiteral("WEAR_TORSO"));
            out << Separator;
        }
        out << field(QStringLiteral("description"), QStringLiteral("name"));
        out << Separator;
        // Fills TEXT/COUNT slots 0 to 4. Slot 5 is written right after and always shows the value.
        descriptionTexts();
        out << field(QStringLiteral("TEXT[5]"), QStringLiteral("NAME_Value"));
        out << field(QStringLiteral("COUNT[5]"), QStringLiteral("Value_") + suffix);
        if (F.Kind == 17) {
            out << Separator;
            out << field(QStringLiteral("INV_ZBIAS"), QStringLiteral("INVCAM_ENTF_RING_STANDARD"));
            out << field(QStringLiteral("INV_ROTZ"), QStringLiteral("INVCAM_Z_RING_STANDARD"));
            out << field(QStringLiteral("INV_ROTX"), QStringLiteral("INVCAM_X_RING_STANDARD"));
        } else if (F.Kind == 18) {
            out << Separator;
            out << field(QStringLiteral("INV_ZBIAS"), QStringLiteral("INVCAM_ENTF_AMULETTE_STANDARD"));
        } else if (F.Kind == 19) {
            out << Separator;
            out << field(QStringLiteral("INV_ZBIAS"), QStringLiteral("INVCAM_ENTF_AMULETTE_STANDARD"));
            out << field(QStringLiteral("INV_ROTX"), QStringLiteral("INVCAM_ENTF_MISC2_STANDARD"));
        }
        out << QStringLiteral("};");
    }

    void descriptionTexts()
    {
        // t is the next free TEXT slot. pair() fills TEXT and COUNT, single() fills only TEXT, and
        // both move t forward by one.
        int t = 0;
        auto pair = [&](const QString& text, const QString& count) {
            out << field(QStringLiteral("TEXT[%1]").arg(t), text);
            out << field(QStringLiteral("COUNT[%1]").arg(t), count);
            out << Separator;
            ++t;
        };
        auto single = [&](const QString& text) {
            out << field(QStringLiteral("TEXT[%1]").arg(t), text);
            out << Separator;
            ++t;
        };
        if (F.Kind == 15) {
            pair(QStringLiteral("NAME_Mag_Circle"), QStringLiteral("mag_circle"));
            pair(QStringLiteral("NAME_Manakosten"), QStringLiteral("SPL_Cost_") + suffix);
            pair(QStringLiteral("NAME_Dam_Magic"), QStringLiteral("SPL_Dam_") + suffix);
        } else if (F.Kind == 16) {
            single(QStringLiteral("Name_MageScroll"));
            pair(QStringLiteral("NAME_Manakosten"), QStringLiteral("SPL_Cost_") + suffix);
        }
        // Kind 15 uses slots 0 to 2 and kind 16 uses slots 0 and 1. Any other kind leaves slot 0
        // empty and starts at slot 1.
        if (t == 0)
            t = 1;
        // Slots run up to 4, because slot 5 holds the value. Whatever comes later is dropped
        // silently once the slots run out. Example: a kind 15 item has two slots left (3 and 4),
        // so only its first two bonuses are shown.
        const auto room = [&t] { return t <= 4; };
        for (int i = 0; i < 8; ++i)
            if (bonusOn(F, i) && room())
                pair(QLatin1String(Bonuses[i].TextName), QLatin1String(Bonuses[i].Constant) + suffix);
        if (F.Damage && room())
            pair(QStringLiteral("NAME_Damage"), QStringLiteral("damageTotal"));
        // Repeats writtenConditions' numbering, so cond_value[c] points at the index the instance
        // gave that condition. !room() only skips rows once the slots are full, and by then
        // nothing more is written.
        int c = 1;
        for (int i = 0; i < 4; ++i) {
            if (numberOf(F.Conditions[i]) <= 0 || (i == 3 && c >= 3) || !room())
                continue;
            pair(QLatin1String(Conditions[i].TextName), QStringLiteral("cond_value[%1]").arg(c));
            ++c;
        }
        if (F.Life && room())
            pair(QStringLiteral("NAME_Bonus_HP"), QStringLiteral("HP_") + suffix);
        if (F.Mana && room())
            pair(QStringLiteral("NAME_Bonus_Mana"), QStringLiteral("Mana_") + suffix);
        if (F.Strength && room())
            pair(QStringLiteral("NAME_Bonus_Str"), QStringLiteral("Str_") + suffix);
        if (F.Dexterity && room())
            pair(QStringLiteral("NAME_Bonus_Dex"), QStringLiteral("Dex_") + suffix);
        if (F.Speed && room())
            pair(QStringLiteral("NAME_Sec_Duration"), QStringLiteral("Speed_") + suffix + QStringLiteral("/1000"));
        // Free texts come last and are quoted as written; checkItem refuses quotes and line breaks
        // in these texts.
        for (int i = 0; i < 3; ++i)
            if (F.TextOn[i] && room())
                single(quoted(F.Texts[i]));
    }

    // Writes a screen message that shows how much an attribute grew. TypeOfUp picks the message
    // and the amount constant from two tables in the same order (life max, mana max, strength,
    // dexterity). Values outside 0 to 3 are clamped by qBound. OnlyOnePoint shows "1" instead of
    // the constant, as the counter block uses. ToRight is the indent level.
    void printMaxUp(int TypeOfUp, bool OnlyOnePoint, int ToRight)
    {
        static const char* const messages[] = {"PRINT_Learnhitpoints_MAX", "PRINT_LearnMANA_MAX", "PRINT_LearnSTR",
                                               "PRINT_LearnDEX"};
        static const char* const amounts[] = {"HP_", "Mana_", "Str_", "Dex_"};
        const int type = qBound(0, TypeOfUp, 3);
        const QString amount = OnlyOnePoint ? QStringLiteral("1") : QLatin1String(amounts[type]) + suffix;
        out << Separator;
        // One declaration per function: the game's compiler refuses a local declared twice.
        if (!concatDeclared)
            out << at(ToRight) + QStringLiteral("var string concatText;");
        // The flag is set after the first call, so later calls in the same function reuse the
        // local.
        concatDeclared = true;
        out << at(ToRight) + QStringLiteral("concatText = ConcatStrings(") + QLatin1String(messages[type]) +
                   QStringLiteral(",IntToString(") + amount + QStringLiteral("));");
        out << at(ToRight) + QStringLiteral("PrintScreen(concatText,55,-1,FONT_Screen,2);");
    }

    void useFunction()
    {
        out << Separator << QStringLiteral("func void Use_") + suffix + QStringLiteral("()") << QStringLiteral("{");
        // Each generated function starts without the local, so the first printMaxUp in it declares
        // concatText again.
        concatDeclared = false;
        // A document is written only for the three kinds from DocumentLetter to DocumentMap, and
        // before any attribute changes.
        if (F.Document && F.DocumentKind >= DocumentLetter && F.DocumentKind <= DocumentMap)
            documentBlock();
        if (F.Life) {
            // With LifeMax the maximum rises first and a message is shown; the current value then
            // changes either way. Mana follows the same pattern.
            if (F.LifeMax) {
                out << Separator;
                out << at(1) + QStringLiteral("B_RaiseAttribute(self,ATR_HITPOINTS_MAX,HP_") + suffix + QStringLiteral(");");
                printMaxUp(0, false, 1);
            }
            out << Separator;
            out << at(1) + QStringLiteral("Npc_ChangeAttribute(self,ATR_HITPOINTS,HP_") + suffix + QStringLiteral(");");
        }
        if (F.Mana) {
            if (F.ManaMax) {
                out << Separator;
                out << at(1) + QStringLiteral("B_RaiseAttribute(self,ATR_MANA_MAX,Mana_") + suffix + QStringLiteral(");");
                printMaxUp(1, false, 1);
            }
            out << Separator;
            out << at(1) + QStringLiteral("Npc_ChangeAttribute(self,ATR_MANA,Mana_") + suffix + QStringLiteral(");");
        }
        // Strength and dexterity always raise the attribute and show the message; they have no
        // separate "max" option.
        if (F.Strength) {
            out << Separator;
            out << at(1) + QStringLiteral("B_RaiseAttribute(self,ATR_STRENGTH,Str_") + suffix + QStringLiteral(");");
            printMaxUp(2, false, 1);
        }
        if (F.Dexterity) {
            out << Separator;
            out << at(1) + QStringLiteral("B_RaiseAttribute(self,ATR_DEXTERITY,Dex_") + suffix + QStringLiteral(");");
            printMaxUp(3, false, 1);
        }
        if (F.Speed) {
            out << Separator;
            out << at(1) + QStringLiteral("Mdl_ApplyOverlayMDSTimed(self,\"HUMANS_SPRINT.MDS\",Speed_") + suffix +
                       QStringLiteral(");");
        }
        if (F.SlowTime) {
            out << Separator;
            // The slow-time effect is played only when the player uses the item.
            out << at(1) + QStringLiteral("if (Npc_IsPlayer(self))") << at(1) + QStringLiteral("{");
            out << at(2) + QStringLiteral("Wld_PlayEffect(\"SLOW_TIME\",self,self,0,0,0,FALSE);");
            out << at(1) + QStringLiteral("};");
        }
        if (F.Sound) {
            out << Separator;
            out << at(1) + QStringLiteral("Snd_Play(\"LevelUp\");");
        }
        if (F.Counter)
            counterBlock();
        out << QStringLiteral("};");
    }

    // Writes a per-use counter for the player. Each use adds 1. Reaching Threshold1 or Threshold2
    // prints a message. Reaching Threshold3 raises the chosen attribute by 1, shows the message
    // and plays a sound, then resets the counter to 0, so the cycle starts again. Example with
    // 10/20/30: the 30th use raises the attribute, and the 60th use raises it again.
    void counterBlock()
    {
        static const char* const attributes[] = {"ATR_HITPOINTS_MAX", "ATR_MANA_MAX", "ATR_STRENGTH", "ATR_DEXTERITY"};
        const QString& V = F.CounterName;
        // Clamped to 0 to 3. The attributes table follows the order of printMaxUp's messages, so
        // the same index selects the matching message.
        const int attribute = qBound(0, F.CounterAttribute, 3);
        out << Separator;
        out << at(1) + QStringLiteral("if (Npc_IsPlayer(self))") << at(1) + QStringLiteral("{");
        out << at(2) + V + QStringLiteral(" = ") + V + QStringLiteral("+1;");
        out << at(2) + QStringLiteral(" ");
        // The first two thresholds only print, so they share this loop. The third threshold also
        // raises the attribute and is written out separately below.
        const std::pair<const QString*, const char*> steps[] = {{&F.Threshold1, "Print(PRINT_Eat1);"},
                                                                {&F.Threshold2, "Print(PRINT_Eat2);"}};
        for (const auto& [threshold, print] : steps) {
            out << at(2) + QStringLiteral("if (") + V + QStringLiteral(" == ") + *threshold + QStringLiteral(")");
            out << at(2) + QStringLiteral("{");
            out << at(3) + QLatin1String(print);
            out << at(2) + QStringLiteral("};");
        }
        out << at(2) + QStringLiteral("if (") + V + QStringLiteral(" == ") + F.Threshold3 + QStringLiteral(")");
        out << at(2) + QStringLiteral("{");
        out << at(3) + QStringLiteral("Print(PRINT_Eat3);");
        out << at(3) + QStringLiteral(" ");
        out << at(3) + QStringLiteral("B_RaiseAttribute(self,") + QLatin1String(attributes[attribute]) +
                   QStringLiteral(",1);");
        // The counter only raises by 1, so the message shows "1" rather than the life, mana,
        // strength or dexterity constant.
        printMaxUp(attribute, true, 3);
        out << at(3) + QStringLiteral(" ");
        out << at(3) + QStringLiteral("Snd_Play(\"LevelUp\");");
        out << at(3) + QStringLiteral(" ");
        out << at(3) + V + QStringLiteral(" = 0;");
        out << at(2) + QStringLiteral("};");
        out << at(1) + QStringLiteral("};");
    }

    void documentBlock()
    {
        // Indents every line at level 1, except the blank-line Separator, which is written as it
        // is.
        auto l = [this](const QString& s) { out << (s == Separator ? s : at(1) + s); };
        switch (F.DocumentKind) {
        case DocumentLetter:
            // The letter is written as a fixed script with placeholder text that the user fills
            // in.
            for (const char* s : {"var int nDocID;", " ", "nDocID = Doc_Create();", " ", "Doc_SetPages(nDocID,1);",
                                  "Doc_SetPage(nDocID,0,\"letters.TGA\",0);", "Doc_SetFont(nDocID,0,FONT_BookHeadline);",
                                  "Doc_SetMargins(nDocID,-1,50,50,50,50,1);",
                                  "Doc_PrintLine(nDocID,0,\"StandardBrief\");", "Doc_SetFont(nDocID,0,FONT_Book);",
                                  "Doc_PrintLine(nDocID,0,\"\");",
                                  "Doc_PrintLines(nDocID,0,\"Fill in the text of the letter.\");", " ",
                                  "Doc_Show(nDocID);", " "})
                l(QLatin1String(s));
            break;
        case DocumentBook:
            for (const char* s : {"var int nDocID;", " ", "nDocID = Doc_Create();", " ", "Doc_SetPages(nDocID,2);",
                                  "Doc_SetPage(nDocID,0,\"Book_Brown_L.tga\",0);",
                                  "Doc_SetPage(nDocID,1,\"Book_Brown_R.tga\",0);", " "})
                l(QLatin1String(s));
            // The book has two pages; each side gets the same block, with its number written into
            // the placeholder text.
            for (int side = 1; side <= 2; ++side) {
                const QString n = QString::number(side);
                l(QStringLiteral(" // side ") + n + QStringLiteral(":"));
                l(QStringLiteral("Doc_SetMargins(nDocID,0,275,20,30,20,1);"));
                l(QStringLiteral("Doc_SetFont(nDocID,0,FONT_BookHeadline);"));
                l(QStringLiteral("Doc_PrintLine(nDocID,0,\"\");"));
                l(QStringLiteral("Doc_PrintLines(nDocID,0,\"Book Side ") + n + QStringLiteral("\");"));
                l(QStringLiteral("Doc_SetFont(nDocID,0,FONT_Book);"));
                l(QStringLiteral("Doc_PrintLine(nDocID,0,\"\");"));
                l(QStringLiteral("Doc_PrintLines(nDocID,0,\"Fill Side ") + n + QStringLiteral("\");"));
                l(QStringLiteral("Doc_PrintLine(nDocID,1,\"\");"));
                l(QStringLiteral("Doc_PrintLines(nDocID,0,\"Fill Side ") + n + QStringLiteral("\");"));
                l(Separator);
            }
            l(QStringLiteral("Doc_Show(nDocID);"));
            l(Separator);
            break;
        case DocumentMap:
            l(QStringLiteral("if (Npc_IsPlayer(self))"));
            l(QStringLiteral("{"));
            // This line goes straight to out because l only indents to level 1, and the map call
            // sits inside the if block.
            out << at(2) + QStringLiteral("B_SetPlayerMap(It") + suffix + QStringLiteral(");");
            l(QStringLiteral("};"));
            // The map image is named after the suffix; the level file and coordinates are
            // placeholders marked for filling in.
            for (const QString& s : QStringList{Separator, QStringLiteral("var int Document;"), Separator, QStringLiteral("Document = Doc_CreateMap();"),
                  Separator, QStringLiteral("Doc_SetPages(Document,1);"),
                  QStringLiteral("Doc_SetPage(Document,0,\"Map_") + suffix + QStringLiteral(".TGA\",TRUE);"),
                  QStringLiteral("Doc_SetLevel(Document,\"FILENAME.ZEN\"); // fill in"),
                  QStringLiteral("Doc_SetLevelCoords(Document,-1000,1000,1000,-1000); // fill in"), Separator,
                  QStringLiteral("Doc_Show(Document);"), Separator})
                l(s);
            break;
        default: break;
        }
    }

    void equipFunctions()
    {
        // The line helper here takes an explicit indent level, unlike the one in documentBlock.
        auto l = [this](int level, const QString& s) { out << at(level) + s; };
        // sfx adds the closing semicolon for the life and mana lines, which end in a bare
        // constant.
        const QString sfx = suffix + QStringLiteral(";");
        out << Separator << QStringLiteral("func void Equip_") + suffix + QStringLiteral("()") << QStringLiteral("{");
        if (bonusOn(F, 0))
            l(1, QStringLiteral("Npc_ChangeAttribute(self,ATR_STRENGTH,+Bonus_Str_") + suffix + QStringLiteral(");"));
        if (bonusOn(F, 1))
            l(1, QStringLiteral("Npc_ChangeAttribute(self,ATR_DEXTERITY,+Bonus_Dex_") + suffix + QStringLiteral(");"));
        if (bonusOn(F, 2)) {
            // Life and mana raise both the current value and the maximum on equip, so unequipping
            // has to lower both.
            l(1, QStringLiteral("self.attribute[ATR_HITPOINTS] = self.attribute[ATR_HITPOINTS] + Bonus_Lif_") + sfx);
            l(1, QStringLiteral("self.attribute[ATR_HITPOINTS_MAX] = self.attribute[ATR_HITPOINTS_MAX] + Bonus_Lif_") + sfx);
        }
        if (bonusOn(F, 3)) {
            l(1, QStringLiteral("self.attribute[ATR_MANA] = self.attribute[ATR_MANA] + Bonus_Man_") + sfx);
            l(1, QStringLiteral("self.attribute[ATR_MANA_MAX] = self.attribute[ATR_MANA_MAX] + Bonus_Man_") + sfx);
        }
        protections(QStringLiteral("+="));
        out << QStringLiteral("};");
        out << Separator << QStringLiteral("func void UnEquip_") + suffix + QStringLiteral("()") << QStringLiteral("{");
        if (bonusOn(F, 0))
            l(1, QStringLiteral("Npc_ChangeAttribute(self,ATR_STRENGTH,-Bonus_Str_") + suffix + QStringLiteral(");"));
        if (bonusOn(F, 1))
            l(1, QStringLiteral("Npc_ChangeAttribute(self,ATR_DEXTERITY,-Bonus_Dex_") + suffix + QStringLiteral(");"));
        // Life and mana on unequip: lower the maximum, then lower the current value only if it
        // stays above 1. Otherwise the current value is set to the floor (2 for life, 0 for mana).
        // Example with bonus 10: current 30 becomes 20, and current 8 (not above 11) becomes 2.
        const struct {
            int Bonus;
            const char* Max;
            const char* Current;
            const char* Constant;
            const char* Floor;
        } pools[] = {{2, "ATR_HITPOINTS_MAX", "ATR_HITPOINTS", "Bonus_Lif_", "2"},
                     {3, "ATR_MANA_MAX", "ATR_MANA", "Bonus_Man_", "0"}};
        for (const auto& p : pools) {
            if (!bonusOn(F, p.Bonus))
                continue;
            const QString max = QLatin1String(p.Max), cur = QLatin1String(p.Current);
            const QString c = QLatin1String(p.Constant) + suffix;
            out << Separator;
            l(1, QStringLiteral("self.attribute[") + max + QStringLiteral("] = self.attribute[") + max +
                     QStringLiteral("] - ") + c + QStringLiteral(";"));
            l(1, QStringLiteral("if (self.attribute[") + cur + QStringLiteral("] > ") + c + QStringLiteral("+1)"));
            l(1, QStringLiteral("{"));
            l(2, QStringLiteral("self.attribute[") + cur + QStringLiteral("] = self.attribute[") + cur +
                     QStringLiteral("] - ") + c + QStringLiteral(";"));
            l(1, QStringLiteral("}"));
            l(1, QStringLiteral("else"));
            l(1, QStringLiteral("{"));
            l(2, QStringLiteral("self.attribute[") + cur + QStringLiteral("] = ") + QLatin1String(p.Floor) +
                     QStringLiteral(";"));
            l(1, QStringLiteral("};"));
        }
        // Equip writes protections without a blank line; unequip adds one only when there is at
        // least one protection to take back.
        if (bonusOn(F, 4) || bonusOn(F, 5) || bonusOn(F, 6) || bonusOn(F, 7)) {
            out << Separator;
            protections(QStringLiteral("-="));
        }
        out << QStringLiteral("};");
    }

    // The edge bonus (index 4) raises both PROT_EDGE and PROT_BLUNT. Op is "+=" on equip and "-="
    // on unequip, so the two functions cancel out line for line.
    void protections(const QString& Op)
    {
        const struct {
            int Bonus;
            const char* Protection;
        } lines[] = {{4, "PROT_EDGE"}, {4, "PROT_BLUNT"}, {5, "PROT_POINT"}, {6, "PROT_MAGIC"}, {7, "PROT_FIRE"}};
        for (const auto& p : lines)
            if (bonusOn(F, p.Bonus))
                out << at(1) + QStringLiteral("self.protection[") + QLatin1String(p.Protection) + QStringLiteral("] ") +
                           Op + QStringLiteral(" ") + QLatin1String(Bonuses[p.Bonus].Constant) + suffix +
                           QStringLiteral(";");
    }
};

}  // namespace

void applyItemDefaults(TItemForm& F)
{
    // Only empty edits are filled; text that is present but not a number is kept, and checkItem
    // reports it.
    auto fill = [](QString& s, const QString& d) {
        if (s.isEmpty())
            s = d;
    };
    fill(F.Identifier, QStringLiteral("Item_01"));
    fill(F.Name, QStringLiteral("My item"));
    fill(F.LifeAmount, QStringLiteral("10"));
    fill(F.ManaAmount, QStringLiteral("10"));
    fill(F.StrengthAmount, QStringLiteral("1"));
    fill(F.DexterityAmount, QStringLiteral("1"));
    fill(F.SpeedMs, QStringLiteral("15000"));
    fill(F.Threshold1, QStringLiteral("10"));
    fill(F.Threshold2, QStringLiteral("20"));
    fill(F.Threshold3, QStringLiteral("30"));
    // Comes after the identifier is filled, so an empty identifier and an empty counter name give
    // "Item_01_Var".
    fill(F.CounterName, F.Identifier + QStringLiteral("_Var"));
    fill(F.DamageAmount, QStringLiteral("10"));
    // Empty condition and bonus rows become "0", which passes checkItem's number checks and counts
    // as off.
    for (QString& c : F.Conditions)
        fill(c, QStringLiteral("0"));
    for (QString& b : F.Bonuses)
        fill(b, QStringLiteral("0"));
}

bool itemIsUsable(const TItemForm& F)
{
    // write() and the instance's on_state[0] both use this test, so the handler always names a
    // function that exists.
    return F.Life || F.Mana || F.Strength || F.Dexterity || F.SlowTime || F.Speed || F.Sound || F.Counter || F.Funct;
}

ItemProblem checkItem(const TItemForm& F)
{
    // Checks run in a fixed order and the first failure is returned, so the page can point at one
    // edit at a time.
    const auto breaks = [](const QString& s) { return !FitsInScriptString(s); };
    // The identifier stands in every name of the item (ItPl_<identifier>), the counter is a
    // name of its own.
    if (!IsScriptNamePart(F.Identifier))
        return {ItemProblemKind::NotAName, int(ItemField::Identifier)};
    if (F.Counter && !IsScriptName(F.CounterName))
        return {ItemProblemKind::NotAName, int(ItemField::CounterName)};
    if (breaks(F.Name))
        return {ItemProblemKind::Quote, int(ItemField::Name)};
    for (int i = 0; i < 3; ++i)
        if (F.TextOn[i] && breaks(F.Texts[i]))
            return {ItemProblemKind::Quote, int(ItemField::Text0) + i};

    // Each number is checked only when its option uses it; the value is always checked because
    // every item writes it.
    const struct {
        bool Used;
        const QString& Text;
        ItemField Field;
    } numbers[] = {
        {true, F.Value, ItemField::Value},
        {F.Life, F.LifeAmount, ItemField::LifeAmount},
        {F.Mana, F.ManaAmount, ItemField::ManaAmount},
        {F.Strength, F.StrengthAmount, ItemField::StrengthAmount},
        {F.Dexterity, F.DexterityAmount, ItemField::DexterityAmount},
        {F.Speed, F.SpeedMs, ItemField::SpeedMs},
        {F.Counter, F.Threshold1, ItemField::Threshold1},
        {F.Counter, F.Threshold2, ItemField::Threshold2},
        {F.Counter, F.Threshold3, ItemField::Threshold3},
        {F.Damage, F.DamageAmount, ItemField::Damage},
    };
    for (const auto& n : numbers)
        if (n.Used && !parseWholeNumber(n.Text))
            return {ItemProblemKind::NotANumber, int(n.Field)};
    // Conditions are checked whatever the options are, because writtenConditions reads all four
    // rows for every item.
    for (int i = 0; i < 4; ++i)
        if (!parseWholeNumber(F.Conditions[i]))
            return {ItemProblemKind::NotANumber, int(ItemField::Condition0) + i};
    // Bonuses are checked only for equippable items, since bonusOn ignores them otherwise.
    if (F.Equip)
        for (int i = 0; i < 8; ++i)
            if (!parseWholeNumber(F.Bonuses[i]))
                return {ItemProblemKind::NotANumber, int(ItemField::Bonus0) + i};
    // Inside the use function such a local hides the counter: the counter never moves.
    if (F.Counter) {
        // Names are compared case-folded, so a counter "Foo" clashes with a local "FOO". The lines
        // checked are the item's own lines, written with an empty ProgramStamp; this runs after
        // the number checks have passed.
        const QString counter = F.CounterName.toCaseFolded();
        for (const QString& local : LocalNames(ItemWriter(F).write(ProgramStamp{}).join(u'\n')))
            if (local.toCaseFolded() == counter)
                return {ItemProblemKind::LocalName, int(ItemField::CounterName)};
    }
    return {};
}

QStringList itemLines(const TItemForm& Form, const ProgramStamp& Marks)
{
    // Applies no defaults and runs no checks; callers pass a form that has already gone through
    // applyItemDefaults and checkItem.
    return ItemWriter(Form).write(Marks);
}

ItemRun buildItem(const TItemForm& Form, const ProgramStamp& Marks)
{
    // Works on a copy, so the caller's form is left as it was. run.Form carries the filled-in
    // values back to write into the page.
    ItemRun run;
    run.Form = Form;
    // Defaults come before the checks, so empty edits are filled rather than refused as
    // non-numbers.
    applyItemDefaults(run.Form);
    run.Problem = checkItem(run.Form);
    // Lines is left empty whenever a problem is found.
    if (run.Problem.isNull())
        run.Lines = itemLines(run.Form, Marks);
    return run;
}

}  // namespace vx
