#!/usr/bin/python3
"""The operators' web console in a real browser (headless Chromium through chromedriver) against
the real pillowick-server on loopback, with the game's side played through its automation driver.

Usage: console_browser_test.py SERVER_BINARY GAME_BINARY_OR_EMPTY SCREENSHOT_DIR

Each page is photographed into SCREENSHOT_DIR as console-*.png. Without a game binary the checks of
the game's side are skipped and said so.
"""

import atexit
import json
import os
import random
import sqlite3
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.support.ui import WebDriverWait

SERVER, GAME, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
OPERATOR, PASSWORD = "alice", "a long operator password"
DEVICE = "c0n501e7e57d3v1c"
DEVICE_PASSWORD = "browser-test-5e3f9a0c1d2b4e6f"


def read_line(stream, seconds):
    """One line of a child's pipe, or None when none came in time."""
    deadline = time.time() + seconds
    line = b""
    while time.time() < deadline:
        ready, _, _ = select.select([stream], [], [], max(0.0, deadline - time.time()))
        if not ready:
            break
        byte = os.read(stream.fileno(), 1)
        if not byte:
            break
        if byte == b"\n":
            return line.decode()
        line += byte
    return None


class Server:
    """pillowick-server serve with its console, both on free loopback ports."""

    def __init__(self, folder, session_timeout=1800):
        self.database = os.path.join(folder, "server.db")
        self.process = subprocess.Popen(
            [SERVER, "serve", "--db", self.database, "--port", "0", "--console-listen", ":0",
             "--console-session-timeout", str(session_timeout)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        console = None
        for _ in range(5):  # the metrics' line may come first
            line = read_line(self.process.stderr, 15)
            if line is None or "console on " in line:
                console = line
                break
        listening = read_line(self.process.stdout, 15)
        if not console or not listening:
            self.process.kill()
        assert console, "the server did not say where its console listens"
        assert listening and listening.startswith("listening on "), listening
        self.console = console.split("console on ")[1]
        self.game = listening.split("listening on ")[1]

    def admin(self, *arguments, stdin=""):
        done = subprocess.run([SERVER, "admin", "--db", self.database, *arguments],
                              input=stdin.encode(), capture_output=True, timeout=30)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def account(self):
        code, out, _ = self.admin("account", DEVICE)
        return json.loads(out) if code == 0 else None

    def post(self, endpoint, fields):
        body = urllib.parse.urlencode(fields).encode()
        with urllib.request.urlopen(self.game + "/" + endpoint, body, timeout=10) as answer:
            return json.loads(answer.read().decode())

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=15)


class Game:
    """The game in driver mode: one JSON command a line in, one answer a line out."""

    def __init__(self, server, folder):
        self.process = subprocess.Popen(
            [GAME, "--headless", "--drive", "--server-url", server.game,
             "--connectivity-url", server.game + "/ping", "--data-dir", os.path.join(folder, "data"),
             "--device-id", DEVICE, "--seed", "7"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=open(os.path.join(folder, "game.err"), "wb"))

    def run(self, command, **fields):
        fields["cmd"] = command
        self.process.stdin.write((json.dumps(fields) + "\n").encode())
        self.process.stdin.flush()
        line = read_line(self.process.stdout, 60)
        assert line is not None, f"the game did not answer {fields}"
        return json.loads(line)

    def sync(self):
        """Lets the server exchanges finish and the labels count up."""
        for _ in range(3):
            self.run("settle", timeout=10)
            self.run("advance", seconds=0.6)

    def restart_scene(self):
        """A scene start fetches the balance afresh."""
        assert self.run("load", scene="TurnWheel")["ok"]
        self.run("advance", seconds=0.2)
        self.sync()

    def text(self, target):
        return self.run("get", target=target).get("text")

    def quit(self):
        self.run("quit")
        self.process.wait(timeout=15)


def wait_for_next_page(browser, page):
    """Waits until `page` (the html element of the page before) has been replaced."""
    def replaced(_):
        try:
            page.is_enabled()
            return False
        except WebDriverException:  # stale, or already gone from the inspector's view
            return True
    WebDriverWait(browser, 15).until(replaced)


def click_and_wait(browser, element):
    """Clicks a control that sends its form, and waits until the next page has replaced this one."""
    page = browser.find_element(By.TAG_NAME, "html")
    element.click()
    wait_for_next_page(browser, page)


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="pillowick-chromium-")
    atexit.register(shutil.rmtree, profile, True)
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1280,1000", "--user-data-dir=" + profile]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class ConsoleInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="pillowick-console-")
        os.makedirs(os.path.join(cls.folder, "data"))
        cls.server = Server(cls.folder)
        code, _, err = cls.server.admin("operator", "add", OPERATOR, stdin=PASSWORD + "\n")
        assert code == 0, err
        cls.game = None
        if GAME:
            cls.game = Game(cls.server, cls.folder)
            # Before the first game scene: the install keeps this password and registers with it.
            assert cls.game.run("set_pref", key="device_pass", type="string",
                                value=DEVICE_PASSWORD)["ok"]
            cls.game.run("advance", seconds=2.5)
            cls.game.sync()
        else:
            cls.server.post("createDevice.php",
                            {"device_id": DEVICE, "device_password": DEVICE_PASSWORD})
        cls.browser = chromium()
        os.makedirs(SHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        if cls.game:
            cls.game.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    # --- helpers -------------------------------------------------------------------------------

    def open(self, path):
        self.browser.get(self.server.console + path)

    def shot(self, name):
        """The whole page, however long, into the screenshot folder."""
        height = self.browser.execute_script("return document.documentElement.scrollHeight")
        self.browser.set_window_size(1280, max(800, min(height + 140, 4000)))
        self.browser.save_screenshot(os.path.join(SHOTS, "console-" + name + ".png"))
        self.browser.set_window_size(1280, 1000)

    def notice(self):
        found = self.browser.find_elements(By.ID, "notice")
        return found[0].text if found else ""

    def log_in(self):
        self.open("/login")
        if "/login" not in self.browser.current_url:
            return
        self.browser.find_element(By.ID, "name").send_keys(OPERATOR)
        self.browser.find_element(By.ID, "password").send_keys(PASSWORD)
        click_and_wait(self.browser, self.browser.find_element(By.ID, "login"))
        self.assertTrue(self.browser.current_url.endswith("/payouts"), self.browser.current_url)

    def request_payout(self, account):
        answer = self.server.post("putRedeemRequest.php", {
            "device_id": DEVICE, "device_password": DEVICE_PASSWORD, "paypal_email": account,
            "exchange_rate": "100", "coins": "100000", "payment_method": "1", "cash": "1"})
        self.assertEqual(answer["error"], "false", answer)

    def game_balance(self):
        self.game.restart_scene()
        return int(self.game.text("Manager.totalGoldText"))

    def decide_first_pending(self, decision):
        self.open("/payouts")
        click_and_wait(self.browser, self.browser.find_element(
            By.CSS_SELECTOR, f"a[href*='decision={decision}']"))

    # --- the tests, in the order an operator's day goes ----------------------------------------

    def test_1_login_is_required_and_works(self):
        self.open("/payouts")
        self.assertTrue(self.browser.current_url.endswith("/login"))
        self.shot("login")
        self.browser.find_element(By.ID, "name").send_keys(OPERATOR)
        self.browser.find_element(By.ID, "password").send_keys("not the password")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "login"))
        self.assertIn("Wrong operator name or password.",
                      self.browser.find_element(By.ID, "login-error").text)
        self.log_in()
        cookie = self.browser.get_cookie("pillowick_session")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")

    def test_2_a_coin_correction_reaches_the_game(self):
        self.log_in()
        self.open("/accounts?q=" + DEVICE[:6])
        click_and_wait(self.browser, self.browser.find_element(By.LINK_TEXT, DEVICE))
        before = self.server.account()
        self.browser.find_element(By.ID, "delta").send_keys("150000")
        self.browser.find_element(By.ID, "reason").send_keys("lost claim reported by mail")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "correct"))
        self.assertIn("corrected by +150,000 coins", self.notice())
        after = self.server.account()
        self.assertEqual(after["coins"], before["coins"] + 150000)
        self.assertEqual(after["coins_rev"], before["coins_rev"] + 1)
        if self.game:
            self.assertEqual(self.game_balance(), after["coins"])

    def test_3_an_approved_payout_double_clicked_pays_once(self):
        self.log_in()
        self.request_payout("player@example.com")
        coins_before = self.server.account()["coins"]
        self.open("/payouts")
        self.shot("payouts")
        self.decide_first_pending("approve")
        self.shot("confirm")
        button = self.browser.find_element(By.ID, "confirm")
        # A page kept open from before the click, in a second tab, sends the same form again.
        form = {"id": self.browser.find_element(By.NAME, "id").get_attribute("value"),
                "decision": "approve",
                "csrf": self.browser.find_element(By.NAME, "csrf").get_attribute("value")}
        page = self.browser.find_element(By.TAG_NAME, "html")
        ActionChains(self.browser).double_click(button).perform()
        wait_for_next_page(self.browser, page)
        self.assertIn("approved", self.notice())
        page = self.browser.find_element(By.TAG_NAME, "html")
        self.browser.execute_script(
            "const form = document.createElement('form');"
            "form.method = 'post'; form.action = '/payouts/decide';"
            "for (const [name, value] of Object.entries(arguments[0])) {"
            "  const input = document.createElement('input');"
            "  input.type = 'hidden'; input.name = name; input.value = value; form.append(input);"
            "}"
            "document.body.append(form); form.submit();", form)
        wait_for_next_page(self.browser, page)
        self.assertIn("was already decided", self.notice())
        self.assertEqual(self.server.account()["coins"], coins_before - 100000)
        code, out, _ = self.server.admin("payouts")
        self.assertEqual([json.loads(l)["state"] for l in out.splitlines()], ["approved"])
        if self.game:
            self.assertEqual(self.game_balance(), coins_before - 100000)

    def test_4_a_refused_payout_leaves_the_balance(self):
        self.log_in()
        code, _, err = self.server.admin("correct", DEVICE, "100000", "top-up for a second payout")
        self.assertEqual(code, 0, err)
        self.request_payout("<b>second@example.com</b>")
        coins_before = self.server.account()["coins"]
        self.decide_first_pending("refuse")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "confirm"))
        self.assertIn("refused", self.notice())
        self.assertEqual(self.server.account()["coins"], coins_before)
        self.assertEqual(self.server.account()["redeem"], -1)
        # The payout account's markup is shown as text.
        self.assertIn("<b>second@example.com</b>", self.browser.find_element(By.TAG_NAME, "main").text)

    def test_5_a_form_without_its_csrf_token_is_refused(self):
        self.log_in()
        self.open("/account?device=" + DEVICE)
        self.browser.execute_script(
            "document.querySelector('form[action=\"/account/ban\"] input[name=csrf]').remove();")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "ban-toggle"))
        self.assertIn("did not come from your current console session",
                      self.browser.find_element(By.TAG_NAME, "main").text)
        self.assertEqual(self.server.account()["is_ban"], "0")

    def test_6_a_ban_shows_in_the_game(self):
        self.log_in()
        self.open("/account?device=" + DEVICE)
        click_and_wait(self.browser, self.browser.find_element(By.ID, "ban-toggle"))
        self.assertIn("The account is banned.", self.notice())
        self.shot("account")
        self.assertEqual(self.server.account()["is_ban"], "1")
        if self.game:
            self.game.restart_scene()
            self.assertTrue(self.game.run("get", target="Manager.bannedPanel")["active"])
            self.game.run("screenshot", path=os.path.join(SHOTS, "console-game-banned.png"))
        click_and_wait(self.browser, self.browser.find_element(By.ID, "ban-toggle"))
        self.assertIn("The ban is lifted.", self.notice())
        if self.game:
            self.game.restart_scene()
            self.assertFalse(self.game.run("get", target="Manager.bannedPanel")["active"])

    def test_7_an_exchange_rate_change_reaches_the_games_dollar_label(self):
        self.log_in()
        self.open("/settings")
        field = self.browser.find_element(By.ID, "exchange_new")
        field.clear()
        field.send_keys("0.0001")
        self.assertEqual(self.browser.find_element(By.ID, "preview-typed").text, "$0.10")
        self.shot("settings")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "save-exchange_new"))
        self.assertIn("exchange_new is now 0.0001", self.notice())
        self.assertEqual(self.browser.find_element(By.ID, "preview-now").text, "$0.10")
        field = self.browser.find_element(By.ID, "version_code")
        field.clear()
        field.send_keys("-3")
        click_and_wait(self.browser, self.browser.find_element(By.ID, "save-version_code"))
        self.assertIn("Not saved: version_code takes a whole number", self.notice())
        if not self.game:
            return
        if not self.game.run("fields", component="ExchangeRate")["ok"]:
            self.skipTest("the game in this build has no remote-settings poller (ExchangeRate)")
        balance = int(self.game.text("Manager.totalGoldText"))
        before = self.game.text("Manager.realMoneyText")
        self.game.run("advance", seconds=61)
        self.game.sync()
        label = self.game.text("Manager.realMoneyText")
        self.assertNotEqual(label, before)
        # The game multiplies in 32-bit floats: $15.049999 for 150500 coins.
        self.assertAlmostEqual(float(label.lstrip("$")), balance * 0.0001, places=3, msg=label)
        self.game.run("screenshot", path=os.path.join(SHOTS, "console-game-new-rate.png"))

    def add_two_weeks_of_play(self):
        """Reports of 40 players over the last 14 days, written into the store as the endpoints
        would have written them day by day, so the charts have something to show."""
        rng = random.Random(17)
        now = int(time.time())
        with sqlite3.connect(self.server.database) as db:
            for player in range(40):
                db.execute(
                    "INSERT INTO accounts (device_id, password_hash, user_id, coins, created_at, "
                    "updated_at) VALUES (?, 'not a hash', ?, 500, ?, ?)",
                    (f"seeded-player-{player:02d}", f"SEED{player:03d}", now, now))
            ids = [row[0] for row in db.execute(
                "SELECT id FROM accounts WHERE device_id LIKE 'seeded-player-%'")]
            for day in range(14):
                midday = (now // 86400 - day) * 86400 + 43200
                for account in rng.sample(ids, 12 + day % 5 * 4 + rng.randint(0, 6)):
                    db.execute("INSERT INTO playtime_reports (account_id, play_time, reported_at) "
                               "VALUES (?, ?, ?)", (account, rng.randint(120, 1500), midday))
                    for _ in range(rng.randint(1, 4)):
                        game = rng.randint(1, 7)
                        kind = rng.choice([10, 20, 20])
                        db.execute("INSERT INTO ad_reports (account_id, ad_type, coins, reported_at)"
                                   " VALUES (?, ?, ?, ?)",
                                   (account, kind + game, rng.randint(10, 400), midday))

    def test_8_statistics_and_audit_pages(self):
        self.log_in()
        self.add_two_weeks_of_play()
        self.open("/statistics")
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "svg.chart")), 7)
        self.shot("statistics")
        self.open("/audit")
        rows = self.browser.find_elements(By.CSS_SELECTOR, "#audit tbody tr")
        actions = [row.find_elements(By.TAG_NAME, "td")[2].text for row in rows]
        self.assertIn("approve payout", actions)
        self.assertEqual(actions.count("approve payout"), 1)
        self.assertIn("refuse payout", actions)
        self.assertIn("ban", actions)
        self.assertIn("correct coins +150000: lost claim reported by mail", actions)
        self.shot("audit")

    def test_9_a_stale_session_is_sent_to_the_login_page(self):
        folder = tempfile.mkdtemp(prefix="pillowick-console-stale-")
        server = Server(folder, session_timeout=10)
        try:
            server.admin("operator", "add", OPERATOR, stdin=PASSWORD + "\n")
            browser = chromium()
            try:
                browser.get(server.console + "/login")
                browser.find_element(By.ID, "name").send_keys(OPERATOR)
                browser.find_element(By.ID, "password").send_keys(PASSWORD)
                click_and_wait(browser, browser.find_element(By.ID, "login"))
                self.assertTrue(browser.current_url.endswith("/payouts"))
                time.sleep(11)
                browser.get(server.console + "/settings")
                self.assertTrue(browser.current_url.endswith("/login"), browser.current_url)
            finally:
                browser.quit()
        finally:
            server.stop()
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed - len(result.skipped)} passed, {failed} failed, "
          f"{len(result.skipped)} skipped")
    sys.exit(1 if failed else 0)
