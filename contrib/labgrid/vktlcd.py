"""A labgrid driver for VKT-LCD terminals: runs vkt-lcd-cli against the place's serial port.

Import this module (env: ``imports: [vktlcd.py]``) so that labgrid knows the driver.
"""
import json
import subprocess

import attr

from labgrid.driver.common import Driver
from labgrid.factory import target_factory
from labgrid.resource import NetworkSerialPort, SerialPort
from labgrid.step import step


class VktLcdError(Exception):
    """vkt-lcd-cli failed; the message holds what it wrote on stderr."""


@target_factory.reg_driver
@attr.s(eq=False)
class VktLcdDriver(Driver):
    """Talks to a VKT-LCD terminal on a local serial port (RawSerialPort,
    USBSerialPort) or on one exported over RFC 2217 (NetworkSerialPort)."""

    bindings = {"port": {"SerialPort", "NetworkSerialPort"}}

    cli = attr.ib(default="vkt-lcd-cli", validator=attr.validators.instance_of(str))
    timeout = attr.ib(default=600.0, validator=attr.validators.instance_of(float))

    def _port_arguments(self):
        if isinstance(self.port, NetworkSerialPort):
            scheme = "socket" if self.port.protocol == "raw" else "rfc2217"
            port = f"{scheme}://{self.port.host}:{self.port.port}"
        elif isinstance(self.port, SerialPort):
            port = self.port.port
        else:
            raise VktLcdError(f"unsupported port resource {self.port!r}")
        arguments = ["--port", port]
        if self.port.speed:
            arguments += ["--baud", str(self.port.speed)]
        return arguments

    def _cli(self, *arguments):
        command = [self.cli, *self._port_arguments(), *arguments]
        done = subprocess.run(command, capture_output=True, text=True, timeout=self.timeout, check=False)
        return done

    def _checked(self, *arguments):
        done = self._cli(*arguments)
        if done.returncode != 0:
            raise VktLcdError(f"{' '.join(arguments)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    @Driver.check_active
    @step()
    def info(self):
        """The terminal's information as a dict ("Version", "Resolution", …)."""
        result = {}
        for line in self._checked("info").splitlines():
            key, sep, value = line.partition(": ")
            if sep:
                result[key.strip()] = value.strip()
        return result

    @Driver.check_active
    @step(args=["path"])
    def run_batch(self, path, answer="ok"):
        """Runs a batch file; returns the step objects and the summary. Raises when a step fails."""
        done = self._cli("run", str(path), "--json", "--answer", answer, "--no-sound")
        records = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
        steps = [r for r in records if not r.get("summary")]
        summaries = [r for r in records if r.get("summary")]
        summary = summaries[-1] if summaries else None
        if done.returncode != 0 or summary is None or summary.get("result") != "passed":
            failed = [s for s in steps if s.get("result") not in ("done", "skipped")]
            reason = failed[-1].get("error") if failed else done.stderr.strip()
            raise VktLcdError(f"batch {path} failed: {reason}")
        return {"steps": steps, "summary": summary}

    @Driver.check_active
    @step(args=["path", "slot"])
    def send_picture(self, path, slot=None):
        """Sends a picture, stored in slot when given. Raises when the terminal does not take it."""
        arguments = ["picture", str(path)]
        if slot is not None:
            arguments += ["--slot", str(slot)]
        return self._checked(*arguments).strip()
