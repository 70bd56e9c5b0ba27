"""VktLcdDriver on a labgrid target whose NetworkSerialPort is a simulated
terminal behind ser2net on 127.0.0.1: info() and one run_batch().

Arguments: the vkt-lcd-cli program, the vkt-sim program, the driver's folder."""
import os
import socket
import subprocess
import sys
import tempfile
import time

from importlib.metadata import version

from labgrid import Target
from labgrid.resource import NetworkSerialPort

cli, sim_program, driver_dir = sys.argv[1:4]
sys.path.insert(0, driver_dir)
import vktlcd  # noqa: E402  registers the driver


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_listening(port):
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("ser2net did not start listening")


def main():
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
    sim = subprocess.Popen([sim_program, "--headless"], stdout=subprocess.PIPE, text=True, env=env)
    ser2net = None
    try:
        device = None
        for line in sim.stdout:
            if line.startswith("Device: "):
                device = line.split(": ", 1)[1].strip()
                break
        assert device, "the simulator named no device"
        port = free_port()
        config = os.path.join(home, "ser2net.yaml")
        with open(config, "w") as f:
            f.write("connection: &sim\n"
                    f"  accepter: telnet(rfc2217),tcp,127.0.0.1,{port}\n"
                    f"  connector: serialdev,{device},115200n81,local\n")
        ser2net = subprocess.Popen(["ser2net", "-n", "-d", "-c", config], stderr=subprocess.DEVNULL)
        wait_listening(port)

        target = Target("vkt")
        NetworkSerialPort(target, name=None, host="127.0.0.1", port=port, speed=115200)
        driver = vktlcd.VktLcdDriver(target, name=None, cli=cli, timeout=60.0)
        target.activate(driver)

        info = driver.info()
        assert info["Resolution"] == "320 x 240", info
        assert info["Version"] == "1.5", info

        batch = os.path.join(home, "clear.obf")
        with open(batch, "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    f'<Document Ver="1.1" Model="VKT-A" Res="{240 * 65536 + 320}"><Commands>'
                    '<ClearScreen/><SetColor Fore="255" Back="16711680"/></Commands></Document>')
        result = driver.run_batch(batch)
        assert result["summary"]["result"] == "passed", result
        assert [s["kind"] for s in result["steps"]] == ["ClearScreen", "SetColor"], result
        print(f"labgrid {version('labgrid')}: info and run_batch passed")
    finally:
        if ser2net:
            ser2net.kill()
            ser2net.wait()
        sim.terminate()
        sim.wait()


main()
