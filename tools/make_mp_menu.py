#!/usr/bin/env python3
"""Writes the multiplayer menu's content: the hub window winMPv2 (car, upgrades,
flags and colours, crates, player, drivers, animations, emojis, avatars and the
rename form) and the templates its lists are built from. Object names are the
field names the menu's components read. Run from the repository root; --check
only compares."""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "data" / "templates"
MENU = "/Hub/winMPv2"


def ref(path):
    return {"ref": path}


def call(target, method, arg=None):
    c = {"target": ref(target), "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def obj(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(name, value="", active=True, key=False):
    comps = [{"type": "Text", "text": value}]
    if key:
        comps.append({"type": "TransliteText"})
    return obj(name, comps, active=active)


def image(name, sprite="", active=True, children=None):
    return obj(name, [{"type": "Image", "sprite": sprite}], children, active)


def button(name, calls, caption=None, children=None, active=True):
    comps = [{"type": "Image", "sprite": ""}, {"type": "Button", "onClick": calls}]
    if caption:
        comps += [{"type": "Text", "text": caption}, {"type": "TransliteText"}]
    return obj(name, comps, children, active)


def rooted(path, value):
    """References of a component on the object at `path` (below the template
    root): the template's references are read from its root."""
    if isinstance(value, dict):
        if set(value) == {"ref"} and not value["ref"].startswith("/"):
            r = value["ref"]
            return ref(path if r == "." else f"{path}/{r}")
        return {k: rooted(path, v) for k, v in value.items()}
    if isinstance(value, list):
        return [rooted(path, v) for v in value]
    return value


def root_references(tree, path=""):
    """Written relative to the object holding them, references of components
    below the root are rewritten from the root."""
    if path:
        tree["components"] = [rooted(path, c) for c in tree.get("components", [])]
        if not tree["components"]:
            del tree["components"]
    for child in tree.get("children", []):
        root_references(child, f"{path}/{child['name']}" if path else child["name"])
    return tree


def show(path, on=True):
    return call(path, "SetActive", on)


def m(path):
    return f"{MENU}/{path}"


def bar(kind):
    return button(f"bar_{kind}", [call(MENU, "Click_Upgrade", kind)], children=[
        image("icon"), text("name"), obj("progress", [{"type": "Image", "sprite": "bar_fill", "imageType": "Filled"}])])


def action_buttons(kind):
    """The four action buttons of the flag or colour window."""
    return [
        button(f"btnBuy{kind}_Gold", [call(MENU, f"Click_{kind}_Buy", True)], active=False,
               children=[text(f"txt_btnBuy{kind}_Gold", "0")]),
        button(f"btnBuy{kind}_Money", [call(MENU, f"Click_{kind}_Buy", False)], active=False,
               children=[text(f"txt_btnBuy{kind}_Money", "0")]),
        button(f"btnBuy{kind}_Set", [call(MENU, f"Click_{kind}_Set")], "mp_set", active=False),
        button(f"btnBuy{kind}_Del", [call(MENU, f"Click_{kind}_Del")], "mp_remove", active=False),
    ]


def driver_window(name, kind_flags, extra_children=()):
    window = m(name)
    comp = {"type": "UIMP_Driver", **kind_flags, "tr_Respawn": ref("/DriverSpot"), "cam_Car": ref("/MainCamera"),
            "cam_Driver": ref("/DriverCamera"), "drivers_Parent": ref("list"), "itemTemplate": "MPDriverItem",
            "btn_Buy_Gold": ref("btn_Buy_Gold"), "btn_Buy_Money": ref("btn_Buy_Money"),
            "btn_Select": ref("btn_Select"), "btn_Delete": ref("btn_Delete"),
            "txt_PriceGold": ref("btn_Buy_Gold/txt_PriceGold"), "txt_PriceMoney": ref("btn_Buy_Money/txt_PriceMoney")}
    children = [obj("list"),
                button("btn_Buy_Gold", [call(window, "Click_Buy", True)], active=False,
                       children=[text("txt_PriceGold", "0")]),
                button("btn_Buy_Money", [call(window, "Click_Buy", False)], active=False,
                       children=[text("txt_PriceMoney", "0")]),
                button("btn_Select", [call(window, "Click_Select")], "mp_select", active=False),
                button("btn_Delete", [call(window, "Click_Delete")], "mp_remove", active=False)]
    if not kind_flags:
        for field in ("Engine", "Speed", "Nitro", "Reward"):
            comp[f"txt_Change{field}"] = ref(f"txt_Change{field}")
            children.append(text(f"txt_Change{field}"))
    children += list(extra_children)
    return obj(name, [comp], children, active=False)


def menu():
    crates = m("go_Crates")
    tickets = m("go_MP_mainMenu/Tickets")
    fields = {
        "go_Main": ref("/Hub/winMain"), "go_MainHead": ref("/Hub/winHead"), "go_MP": ref("."),
        "go_GameModes": ref("/Hub/winMP_ModesGame"),
        "driverController": ref("go_Player/Preview"),
        "txt_carName": ref("go_MP_mainMenu/txt_carName"), "txt_carName_CarMenu": ref("go_MenuCar/txt_carName_CarMenu"),
        "txt_carCraft": ref("go_lockCar/txt_carCraft"),
        "img_upgrade": ref("go_Upgrade/img_upgrade"), "img_Avatar": ref("go_MP_head/img_Avatar"),
        "go_CrateReady": ref("go_MP_mainMenu/go_CrateReady"),
        "flagBtnTemplate": "MPFlagBtn", "tr_FlagBtnParent": ref("go_FlagWindow/tr_FlagBtnParent"),
        "colorBtnTemplate": "MPColorBtn", "tr_ColorBtnParent": ref("go_ColorWindow/tr_ColorBtnParent"),
    }
    for kind in ("Engine", "Speed", "Nitro"):
        fields[f"img_Menu_{kind}"] = ref(f"go_footer/bar_{kind}/icon")
        fields[f"txt_MenuName_{kind}"] = ref(f"go_footer/bar_{kind}/name")
        fields[f"progress_{kind}"] = ref(f"go_footer/bar_{kind}/progress")
    for t in ("Name", "Desc", "Level", "Now", "Next", "Price"):
        fields[f"txt_upgrade_{t}"] = ref(f"go_Upgrade/txt_upgrade_{t}")
    for panel in ("go_MP_mainMenu", "go_MP_head", "go_footer", "go_lockCar", "go_MenuCar", "go_Crates", "go_Drivers",
                  "go_Animations", "go_Player", "go_Avatar", "go_Emojis", "go_FlagWindow", "go_ColorWindow",
                  "go_Upgrade", "go_noMoney"):
        fields[panel] = ref(panel)
    for kind, window in (("Flag", "go_FlagWindow"), ("Color", "go_ColorWindow")):
        for b in ("Gold", "Money", "Set", "Del"):
            fields[f"btnBuy{kind}_{b}"] = ref(f"{window}/btnBuy{kind}_{b}")
        for b in ("Gold", "Money"):
            fields[f"txt_btnBuy{kind}_{b}"] = ref(f"{window}/btnBuy{kind}_{b}/txt_btnBuy{kind}_{b}")

    # The gold label opens the gold shop.
    gold_label = text("mp_gold", "0")
    gold_label["components"].append({"type": "Button", "onClick": [call("/Hub/winShopGold", "SetActive", True)]})
    head = obj("go_MP_head", children=[
        gold_label, text("mp_money", "0"), text("mp_fuel"), image("img_Avatar"),
        button("btnBack", [call(MENU, "Click_Back")], "mp_back")])

    ticket_screen = obj("Tickets", [{
        "type": "UI_Multyplayer", "countTicketsText": ref("countTicketsText"), "notReady": [ref("needExp")],
        "panelPrice": ref("panelPrice"), "dontHaveTicket": ref("dontHaveTicket"), "connecting": ref("connecting"),
        "error": ref("error")}], [
        text("caption", "mp_tickets", key=True), text("countTicketsText", "3"),
        text("needExp", "mp_need_exp", key=True),
        obj("panelPrice", children=[button("btnPlay", [call(tickets, "PlayMP")], "mp_race"),
                                    button("btnAddTickets", [call(tickets, "AddTickets")], "mp_ad")]),
        text("dontHaveTicket", "mp_no_ticket", active=False, key=True),
        obj("connecting", [{"type": "Text", "text": "mp_connecting"}, {"type": "TransliteText"}], [
            button("btnJoin", [call(tickets, "JoinRoom"), show("/Hub/winMP_ModesGame")], "mp_connect")],
            active=False),
        obj("error", active=False)])

    main_menu = obj("go_MP_mainMenu", children=[
        text("txt_carName"),
        button("btnPrev", [call(MENU, "Click_ChangeCar", False)]),
        button("btnNext", [call(MENU, "Click_ChangeCar", True)]),
        image("go_CrateReady", "badge_crate", active=False),
        button("btnCar", [show(m("go_MenuCar")), show(m("go_MP_mainMenu"), False), show(m("go_footer"), False)],
               "mp_car"),
        button("btnCrates", [show(m("go_MP_mainMenu"), False), show(m("go_footer"), False), show(crates)], "mp_crates"),
        button("btnPlayer", [show(m("go_MP_mainMenu"), False), show(m("go_Player")),
                             call(m("go_Player/Preview"), "SetDriver", True)], "mp_player"),
        ticket_screen])

    footer = obj("go_footer", children=[bar("Engine"), bar("Speed"), bar("Nitro"),
                                        button("btnRace", [show("/Hub/winMP_ModesGame")], "mp_race")])

    lock = obj("go_lockCar", children=[text("caption", "mp_locked", key=True), text("txt_carCraft")], active=False)

    car_menu = obj("go_MenuCar", children=[
        text("txt_carName_CarMenu"),
        button("btnFlags", [call(MENU, "Click_Flag_OpenWindow")], "mp_flags"),
        button("btnColors", [call(MENU, "Click_Color_OpenWindow")], "mp_colors")], active=False)

    upgrade = obj("go_Upgrade", children=[
        text("txt_upgrade_Name"), text("txt_upgrade_Desc"), image("img_upgrade"), text("txt_upgrade_Level"),
        text("txt_upgrade_Now"), text("txt_upgrade_Next"), text("txt_upgrade_Price"),
        button("btnBuy", [call(MENU, "Click_Upgrade_Buy")], "mp_buy"),
        button("btnAD", [call(MENU, "Click_Upgrade_AD")], "mp_ad")], active=False)

    flag_window = obj("go_FlagWindow", children=[obj("tr_FlagBtnParent")] + action_buttons("Flag"), active=False)
    color_window = obj("go_ColorWindow", children=[obj("tr_ColorBtnParent")] + action_buttons("Color"), active=False)

    crate_view = obj("view", children=[
        text("txt_ViewCrate_Name"), image("img_ViewCrate_Icon"),
        obj("go_Timer", children=[text("txt_ViewCrate_Timer")], active=False),
        obj("go_FreeCrates", children=[text("txt_ViewCrate_FreeCrates")], active=False),
        obj("trParent_ChanceRewards"),
        button("btn_Open", [call(crates, "Click_Open")], "mp_open", active=False),
        button("btn_Buy1", [call(crates, "Click_Buy1")], "mp_buy1", active=False, children=[
            image("img_Buy1_Icon_Gold", "icon_gold"), image("img_Buy1_Icon_Money", "icon_money"),
            text("txt_Buy1_Price", "0")]),
        button("btn_Buy5", [call(crates, "Click_Buy5")], "mp_buy5", active=False, children=[
            image("img_Buy5_Icon_Gold", "icon_gold"), image("img_Buy5_Icon_Money", "icon_money"),
            text("txt_Buy5_Price", "0")]),
        button("btn_GetAds", [call(crates, "Click_GetAD")], "mp_free", active=False)], active=False)
    crate_fields = {"viewCrateObjs": [ref("window_CrateMainMenu/view")],
                    "trParent_CrateList": ref("window_CrateMainMenu/trParent_CrateList"),
                    "spawnCrateObj": ref("/CrateSpot"), "cam_Crate": ref("/CrateCamera"), "cam_Car": ref("/MainCamera"),
                    "listItemTemplate": "CrateListItem", "chanceRewardTemplate": "CrateChanceReward",
                    "crateTemplate": "Crate3D", "rewardOneTemplate": "CrateRewardOne",
                    "rewardRowTemplate": "CrateRewardRow",
                    "window_CrateMainMenu": ref("window_CrateMainMenu"), "window_CrateReward": ref("window_CrateReward"),
                    "window_CreateListRewards": ref("window_CreateListRewards"),
                    "listRewardPanel": ref("window_CreateListRewards/listRewardPanel")}
    for f in ("txt_ViewCrate_Name", "img_ViewCrate_Icon", "go_Timer", "go_FreeCrates", "trParent_ChanceRewards",
              "btn_Open", "btn_Buy1", "btn_Buy5", "btn_GetAds"):
        crate_fields[f] = ref(f"window_CrateMainMenu/view/{f}")
    crate_fields["txt_ViewCrate_Timer"] = ref("window_CrateMainMenu/view/go_Timer/txt_ViewCrate_Timer")
    crate_fields["txt_ViewCrate_FreeCrates"] = ref("window_CrateMainMenu/view/go_FreeCrates/txt_ViewCrate_FreeCrates")
    for n in ("1", "5"):
        for f in (f"img_Buy{n}_Icon_Gold", f"img_Buy{n}_Icon_Money", f"txt_Buy{n}_Price"):
            crate_fields[f] = ref(f"window_CrateMainMenu/view/btn_Buy{n}/{f}")
    for f in ("rewardPanel", "tapToOpen", "tapToGetReward", "tapToContinue", "counterRewardText"):
        crate_fields[f] = ref(f"window_CrateReward/{f}")
    crate_screen = obj("go_Crates", [{"type": "UIMP_Crates", **crate_fields}], [
        obj("window_CrateMainMenu", children=[obj("trParent_CrateList"), crate_view]),
        obj("window_CrateReward", children=[
            button("TapArea", [call(crates, "Tap_Crate")]), text("counterRewardText", "0"), obj("rewardPanel"),
            text("tapToOpen", "mp_tap_open", key=True), text("tapToGetReward", "mp_tap_reward", active=False, key=True),
            text("tapToContinue", "mp_tap_continue", active=False, key=True)], active=False),
        obj("window_CreateListRewards", children=[
            obj("listRewardPanel"),
            button("btnContinue", [call(crates, "ReturnToCrateMainMenu")], "mp_continue")], active=False)],
        active=False)

    def open_window(name, window):
        return button(name, [show(m("go_Player"), False), show(m(window))], f"mp_{name[3:].lower()}")

    player = obj("go_Player", children=[
        obj("Preview", [{"type": "UIMP_Driver", "tr_Respawn": ref("/DriverSpot"), "cam_Car": ref("/MainCamera"),
                         "cam_Driver": ref("/DriverCamera")}]),
        open_window("btnDrivers", "go_Drivers"), open_window("btnAnimations", "go_Animations"),
        open_window("btnEmojis", "go_Emojis"), open_window("btnAvatars", "go_Avatar")], active=False)

    emojis = driver_window("go_Emojis", {"isEmojis": True},
                           [image(f"img_Emojis{i}") for i in range(1, 5)])
    emojis["components"][0]["img_Emojis"] = [ref(f"img_Emojis{i}") for i in range(1, 5)]

    avatar_window = m("go_Avatar")
    avatar = obj("go_Avatar", [{
        "type": "UIMP_Avatars", "priceChangeUsername": 500, "txt_Username": ref("txt_Username"),
        "img_Avatar": ref("img_Avatar"), "avatars_Parent": ref("list"), "itemTemplate": "MPAvatarItem",
        "go_WindowChange": ref("go_WindowChange"),
        "txt_Change_Username": ref("go_WindowChange/txt_Change_Username"),
        "input_Username": ref("go_WindowChange/input_Username"), "txt_Price": ref("go_WindowChange/go_BtnGold/txt_Price"),
        "go_BtnFree": ref("go_WindowChange/go_BtnFree"), "go_BtnGold": ref("go_WindowChange/go_BtnGold"),
        "txt_Error": ref("go_WindowChange/txt_Error")}], [
        text("txt_Username"), image("img_Avatar"), obj("list"),
        button("btnRename", [show(m("go_Avatar/go_WindowChange"))], "mp_rename"),
        obj("go_WindowChange", children=[
            text("txt_Change_Username"),
            obj("input_Username", [{"type": "Image", "sprite": ""}, {"type": "InputField", "characterLimit": 25}]),
            button("go_BtnFree", [call(avatar_window, "Click_ChangeUsername_Free")], "mp_rename_free"),
            button("go_BtnGold", [call(avatar_window, "Click_ChangeUsername")], "mp_rename",
                   children=[text("txt_Price", "500")], active=False),
            text("txt_Error", active=False)], active=False)], active=False)

    tree = obj("winMPv2", [{"type": "UIMP_MainMenu", **fields}], [
        head, main_menu, footer, lock, car_menu, upgrade, flag_window, color_window, crate_screen, player,
        driver_window("go_Drivers", {}), driver_window("go_Animations", {"isAnimations": True}), emojis, avatar,
        text("go_noMoney", "mp_nomoney", active=False, key=True),
        # The online pack's timed offer pops from the multiplayer menu.
        obj("onlineOffer", [{"type": "OnlineOfferController", "window": ref("/Hub/winOnlinePack"),
                             "window2": ref("/Hub/winOnlinePack/panel"),
                             "price": ref("/Hub/winOnlinePack/panel/price"),
                             "motion": ref("/Hub/winOnlinePack/panel")}])], active=False)
    return root_references(tree)


def marked_button(name, component, image_field, extra=None):
    comp = {"type": component, image_field: ref("icon"), "go_Lock": ref("lock"), "go_Selected": ref("selected")}
    comp.update(extra or {})
    return obj(name, [comp, {"type": "Button", "onClick": [call(".", "Click")]}], [
        image("icon"), image("lock", "icon_lock"), image("selected", "mark_selected", active=False)])


def reward_view(name, component):
    return obj(name, [{"type": component, "img_Icon": ref("icon"), "txt_Name": ref("name"), "txt_Num": ref("num")}],
               [image("icon"), text("name"), text("num")])


def templates():
    driver_item = obj("MPDriverItem", [
        {"type": "UIMP_DriverItem", "img_Icon": ref("icon"), "txt_Name": ref("name"), "go_Selected": ref("selected"),
         "go_Lock": ref("lock"), "go_SelectedBtn": ref("highlight")},
        {"type": "Button", "onClick": [call(".", "Click")]}], [
        image("icon"), text("name"), image("selected", "mark_selected", active=False), image("lock", "icon_lock"),
        image("highlight", "mark_highlight", active=False)])
    avatar_item = obj("MPAvatarItem", [
        {"type": "UIMP_AvatarsItem", "img_Avatar": ref("icon"), "go_Lock": ref("lock")},
        {"type": "Button", "onClick": [call(".", "Click")]}], [image("icon"), image("lock", "icon_lock")])
    list_item = obj("CrateListItem", [
        {"type": "UIMP_CrateListItem", "img_icon": ref("icon"), "go_Selected": ref("selected"),
         "go_CanGet": ref("canGet")},
        {"type": "Button", "onClick": [call(".", "Click")]}], [
        image("icon"), image("selected", "mark_selected", active=False), image("canGet", "badge_crate", active=False)])
    crate = obj("Crate3D", [
        {"type": "crateController", "animator": ref("."), "meshes": [ref("body"), ref("lid")], "ray": ref("ray"),
         "openAudio": "crate_open", "getRewardAudio": "crate_reward"},
        {"type": "Animator", "defaultState": "Closed",
         "transitions": [{"trigger": "open", "state": "Open"}, {"trigger": "getReward", "state": "Reward"}]}], [
        obj("body", [{"type": "Renderer", "materialName": "Crate"}]),
        obj("lid", [{"type": "Renderer", "materialName": "Crate"}]),
        obj("ray", [{"type": "ParticleSystem"}], active=False)])
    return {
        "MPFlagBtn": marked_button("MPFlagBtn", "UIMP_FlagBtn", "img_Flag"),
        "MPColorBtn": marked_button("MPColorBtn", "UIMP_ColorBtn", "img_Color"),
        "MPDriverItem": driver_item,
        "MPAvatarItem": avatar_item,
        "CrateListItem": list_item,
        "CrateChanceReward": reward_view("CrateChanceReward", "UIMP_ChanceReward"),
        "CrateRewardOne": reward_view("CrateRewardOne", "UIMP_CrateRewardOne"),
        "CrateRewardRow": reward_view("CrateRewardRow", "UIMP_CrateRewardList"),
        "Crate3D": crate,
    }


def main():
    check = "--check" in sys.argv
    files = {"Hub_winMPv2": menu(), **templates()}
    stale = []
    for name, tree in files.items():
        path = TEMPLATES / f"{name}.json"
        body = json.dumps(tree, indent=1, ensure_ascii=False) + "\n"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != body:
                stale.append(path.name)
        else:
            path.write_text(body, encoding="utf-8")
    if stale:
        print("out of date (run tools/make_mp_menu.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
